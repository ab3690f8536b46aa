// The birthday and anniversary line: the occasion, the name (with the
// spouse for an anniversary) and the years since the stored date.
#include "plugin/agenda/occasion_line.h"

#include <iterator>

#include "plugin/agenda/line_format.h"
#include "plugin/agenda/line_text.h"

namespace {

// "yr" for one year, "yrs" otherwise, from the second text buffer so the
// occasion word stays valid beside it.
LPCWSTR YearWord(int years) { return LoadTextAlt(years == 1 ? IDS_YEAR : IDS_YEARS); }

void BirthdayText(AgendaLine* line, const ContactRecord* contact, int years) {
    LPCWSTR word = LoadText(IDS_BIRTHDAY);
    if (years == 0)
        _snwprintf(line->text, std::size(line->text), u"%s: %s (%u)", word, contact->name,
                   static_cast<UINT>(contact->date.wYear));
    else
        _snwprintf(line->text, std::size(line->text), u"%s: %s (%d %s)", word, contact->name, years,
                   YearWord(years));
}

void AnniversaryText(AgendaLine* line, const ContactRecord* contact, int years) {
    WCHAR names[NameCapacity + SpouseCapacity + 3];
    if (contact->spouse[0])
        _snwprintf(names, std::size(names), u"%s (%s)", contact->name, contact->spouse);
    else
        CopyText(names, contact->name);
    LPCWSTR word = LoadText(IDS_ANNIVERSARY);
    if (years == 0)
        _snwprintf(line->text, std::size(line->text), u"%s: %s (%u)", word, names,
                   static_cast<UINT>(contact->date.wYear));
    else
        _snwprintf(line->text, std::size(line->text), u"%s: %s / %d %s", word, names, years, YearWord(years));
}

}  // namespace

void FormatOccasionLine(AgendaLine* line, const ContactRecord* contact, const AgendaList* list,
                        DWORD /*scrollable*/) {
    line->kind = kLineContact;
    line->oid = contact->oid;
    line->start = contact->date;
    line->text[0] = 0;
    line->timeText[0] = 0;
    const int years = list->day.wYear > contact->date.wYear ? list->day.wYear - contact->date.wYear : 0;
    switch (contact->occasion) {
    case OccasionBirthday:
        BirthdayText(line, contact, years);
        break;
    case OccasionAnniversary:
        AnniversaryText(line, contact, years);
        break;
    case OccasionBirthday | OccasionAnniversary:
        _snwprintf(line->text, std::size(line->text), u"%s: %s", LoadText(IDS_BIRTHDAY_AND_ANNIVERSARY),
                   contact->name);
        break;
    default:
        break;
    }
}
