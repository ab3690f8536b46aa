/*
 * Splits a date picture such as d/MM/yyyy into field and literal segments, formats a SYSTEMTIME
 * through those segments, and steps one field of a date. ParseDatePicture produces the segments
 * that FormatSegment renders, and StepDateField acts on the same Day, Month and Year kinds.
 * Literal runs always come out merged, and no segment carries both a field and text.
 */
#include "controls/date_picker_fields.h"

#include <algorithm>

#include "platform/kernel.h"

namespace controls {

namespace {

// Stepped years are clamped to this range.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 9999;

DateField FieldOf(char16_t letter) {
    switch (letter) {
    case u'd': return DateField::Day;
    case u'M': return DateField::Month;
    case u'y': return DateField::Year;
    default: return DateField::Literal;
    }
}

void AppendLiteral(std::vector<DateSegment>& out, const std::u16string& text) {
    if (text.empty()) return;
    // Adjacent literals merge into one segment: a / followed by a quoted 'de' becomes the single
    // literal /de.
    if (!out.empty() && out.back().field == DateField::Literal) {
        out.back().text += text;
    } else {
        out.push_back({DateField::Literal, 0, text});
    }
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

int Wrap(int value, int first, int last) {
    const int span = last - first + 1;
    // Adding span before the second modulo keeps negative offsets in range: Wrap(0, 1, 12) is 1 +
    // ((-1 % 12 + 12) % 12), which is 12.
    return first + ((value - first) % span + span) % span;
}

std::u16string Number(int value, int digits) {
    WCHAR text[16];
    // %0*d pads to `digits` places with zeros, so (5, 2) gives 05.
    _snwprintf(text, 16, u"%0*d", digits, value);
    return text;
}

}  // namespace

std::vector<DateSegment> ParseDatePicture(const std::u16string& picture) {
    std::vector<DateSegment> out;
    for (size_t i = 0; i < picture.size();) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            size_t close = picture.find(u'\'', i + 1);
            // An unclosed quote turns the rest of the picture into literal text.
            if (close == std::u16string::npos) close = picture.size();
            // An empty pair of quotes adds nothing, because AppendLiteral skips empty text.
            AppendLiteral(out, picture.substr(i + 1, close - i - 1));
            // close + 1 may land one past the end, and the loop condition then stops.
            i = close + 1;
            continue;
        }
        size_t run = i;
        while (run < picture.size() && picture[run] == c) ++run;
        // The width is the length of the run of one letter: MM gives 2.
        const int width = static_cast<int>(run - i);
        const DateField field = FieldOf(c);
        // Three or more d's name the weekday: shown, but not a field.
        if (field == DateField::Literal || (field == DateField::Day && width > 2)) {
            AppendLiteral(out, picture.substr(i, run - i));
        } else {
            out.push_back({field, width, {}});
        }
        i = run;
    }
    return out;
}

std::u16string FormatSegment(const DateSegment& segment, const SYSTEMTIME& value) {
    switch (segment.field) {
    case DateField::Day: return Number(value.wDay, segment.width >= 2 ? 2 : 1);
    case DateField::Month: return Number(value.wMonth, segment.width >= 2 ? 2 : 1);
    // Widths of 2 or less show the last two digits, zero-padded, so 2005 gives 05; wider runs show
    // four digits.
    case DateField::Year: return segment.width <= 2 ? Number(value.wYear % 100, 2) : Number(value.wYear, 4);
    default: return segment.text;
    }
}

SYSTEMTIME StepDateField(const SYSTEMTIME& value, DateField field, StepDirection direction) {
    SYSTEMTIME out = value;
    const int step = static_cast<int>(direction);
    int year = value.wYear;
    int month = value.wMonth;
    int day = value.wDay;
    switch (field) {
    // Days wrap within the current month: stepping 31 January Up gives 1 January.
    case DateField::Day: day = Wrap(day + step, 1, DaysInMonth(year, month)); break;
    case DateField::Month: month = Wrap(month + step, 1, 12); break;
    // Years clamp rather than wrap.
    case DateField::Year: year = std::min(kLastYear, std::max(kFirstYear, year + step)); break;
    default: return out;
    }
    // After a month or year step the day is cut to fit: stepping 31 March Down gives 28 or 29
    // February.
    day = std::min(day, DaysInMonth(year, month));
    out.wYear = static_cast<WORD>(year);
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(day);
    FILETIME ft{};
    // The round trip through FILETIME fills in the weekday; if the conversion fails, the fields
    // stay as they were set.
    if (SystemTimeToFileTime(&out, &ft)) FileTimeToSystemTime(&ft, &out);
    return out;
}

}  // namespace controls
