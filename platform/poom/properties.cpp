// Property tables of the three folders and the readers behind them.
#include "poom/properties.h"

#include <algorithm>
#include <array>
#include <span>

namespace daybrite::poom {
namespace {

// Appointment properties in the order FindProperty searches them. Each id listed here needs a case
// in ReadAppointment that returns the alternative matching the listed type, because Compare takes
// the value out by this type. The name is also what parse errors quote.
constexpr std::array kCalendar{
    PropertyInfo{PropId::Oid, u"OID", PropType::Integer},
    PropertyInfo{PropId::Subject, u"Subject", PropType::Text},
    PropertyInfo{PropId::Location, u"Location", PropType::Text},
    PropertyInfo{PropId::Categories, u"Categories", PropType::Text},
    PropertyInfo{PropId::Start, u"Start", PropType::Date},
    PropertyInfo{PropId::End, u"End", PropType::Date},
    PropertyInfo{PropId::Duration, u"Duration", PropType::Integer},
    PropertyInfo{PropId::AllDayEvent, u"AllDayEvent", PropType::Boolean},
    PropertyInfo{PropId::IsRecurring, u"IsRecurring", PropType::Boolean},
    PropertyInfo{PropId::ReminderSet, u"ReminderSet", PropType::Boolean},
    PropertyInfo{PropId::ReminderMinutesBeforeStart, u"ReminderMinutesBeforeStart", PropType::Integer},
    PropertyInfo{PropId::Sensitivity, u"Sensitivity", PropType::Integer},
    PropertyInfo{PropId::BusyStatus, u"BusyStatus", PropType::Integer},
};

// Task properties. Tasks use StartDate and DueDate rather than Start and End, so only TaskDays
// bounds them; AppointmentWindow never does.
constexpr std::array kTasks{
    PropertyInfo{PropId::Oid, u"OID", PropType::Integer},
    PropertyInfo{PropId::Subject, u"Subject", PropType::Text},
    PropertyInfo{PropId::Categories, u"Categories", PropType::Text},
    PropertyInfo{PropId::StartDate, u"StartDate", PropType::Date},
    PropertyInfo{PropId::DueDate, u"DueDate", PropType::Date},
    PropertyInfo{PropId::Complete, u"Complete", PropType::Boolean},
    PropertyInfo{PropId::Importance, u"Importance", PropType::Integer},
    PropertyInfo{PropId::IsRecurring, u"IsRecurring", PropType::Boolean},
    PropertyInfo{PropId::ReminderSet, u"ReminderSet", PropType::Boolean},
    PropertyInfo{PropId::Sensitivity, u"Sensitivity", PropType::Integer},
};

// Contact properties. Dates here are only ever compared item by item, because no window or day
// condition looks at Birthday or Anniversary.
constexpr std::array kContacts{
    PropertyInfo{PropId::Oid, u"OID", PropType::Integer},
    PropertyInfo{PropId::FirstName, u"FirstName", PropType::Text},
    PropertyInfo{PropId::LastName, u"LastName", PropType::Text},
    PropertyInfo{PropId::FileAs, u"FileAs", PropType::Text},
    PropertyInfo{PropId::Spouse, u"Spouse", PropType::Text},
    PropertyInfo{PropId::Categories, u"Categories", PropType::Text},
    PropertyInfo{PropId::Birthday, u"Birthday", PropType::Date},
    PropertyInfo{PropId::Anniversary, u"Anniversary", PropType::Date},
};

// An enum value outside the three cases gives an empty span, so FindProperty finds nothing for it.
std::span<const PropertyInfo> TableOf(FolderKind folder) {
    switch (folder) {
    case FolderKind::Calendar: return kCalendar;
    case FolderKind::Tasks: return kTasks;
    case FolderKind::Contacts: return kContacts;
    }
    return {};
}

// Folds capitals to small letters code unit by code unit. ASCII A to Z go down by 0x20. In 0xC0 to
// 0xDE, all but 0xD7 go up by 0x20 (0xC9 becomes 0xE9). In 0x100 to 0x17F, an even unit goes to
// the next odd one (0x100 becomes 0x101). Anything else stays as it is.
char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    // Latin-1 and Latin Extended-A capitals, enough for the names people file under.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x100 && c <= 0x17F && (c % 2) == 0) return static_cast<char16_t>(c + 1);
    return c;
}

// Booleans travel as long long 0 or 1, which is the PropValue alternative Compare expects for
// PropType::Boolean.
long long Flag(bool value) { return value ? 1 : 0; }

// Text values are views into `a`'s strings, so the result is valid only while `a` lives and is
// unchanged.
PropValue ReadAppointment(const AppointmentData& a, PropId id) {
    switch (id) {
    case PropId::Oid: return static_cast<long long>(a.oid);
    case PropId::Subject: return std::u16string_view(a.subject);
    case PropId::Location: return std::u16string_view(a.location);
    case PropId::Categories: return std::u16string_view(a.categories);
    case PropId::Start: return a.start;
    case PropId::End: return a.end;
    case PropId::Duration: return static_cast<long long>(a.durationMinutes);
    case PropId::AllDayEvent: return Flag(a.allDay);
    case PropId::IsRecurring: return Flag(a.recurring);
    case PropId::ReminderSet: return Flag(a.reminderSet);
    case PropId::ReminderMinutesBeforeStart: return static_cast<long long>(a.reminderMinutes);
    case PropId::Sensitivity: return static_cast<long long>(a.sensitivity);
    case PropId::BusyStatus: return static_cast<long long>(a.busyStatus);
    // Ids that belong to other folders read as 0.
    default: return 0LL;
    }
}

PropValue ReadTask(const TaskData& t, PropId id) {
    switch (id) {
    case PropId::Oid: return static_cast<long long>(t.oid);
    case PropId::Subject: return std::u16string_view(t.subject);
    case PropId::Categories: return std::u16string_view(t.categories);
    case PropId::StartDate: return t.startDate;
    case PropId::DueDate: return t.dueDate;
    case PropId::Complete: return Flag(t.complete);
    case PropId::Importance: return static_cast<long long>(t.importance);
    case PropId::IsRecurring: return Flag(t.recurring);
    case PropId::ReminderSet: return Flag(t.reminderSet);
    case PropId::Sensitivity: return static_cast<long long>(t.sensitivity);
    default: return 0LL;
    }
}

PropValue ReadContact(const ContactData& c, PropId id) {
    switch (id) {
    case PropId::Oid: return static_cast<long long>(c.oid);
    case PropId::FirstName: return std::u16string_view(c.firstName);
    case PropId::LastName: return std::u16string_view(c.lastName);
    case PropId::FileAs: return std::u16string_view(c.fileAs);
    case PropId::Spouse: return std::u16string_view(c.spouse);
    case PropId::Categories: return std::u16string_view(c.categories);
    case PropId::Birthday: return c.birthday;
    case PropId::Anniversary: return c.anniversary;
    default: return 0LL;
    }
}

// Carries the id into std::visit, so one call dispatches on whichever kind the ItemData holds.
struct Reader {
    PropId id;
    PropValue operator()(const AppointmentData& a) const { return ReadAppointment(a, id); }
    PropValue operator()(const TaskData& t) const { return ReadTask(t, id); }
    PropValue operator()(const ContactData& c) const { return ReadContact(c, id); }
};

}  // namespace

// Compares the folded units one pair at a time, and the first difference decides. When one text is
// a prefix of the other, the shorter comes first. "abc" against "ABD" gives -1 at c against d;
// "Ab" against "abc" gives -1 on length. The order is ordinal, not the locale's.
int CompareText(std::u16string_view a, std::u16string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = FoldCase(a[i]), y = FoldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Trims spaces at both ends, then strips one pair of brackets. " [start] " becomes "start" and
// matches "Start" in the calendar table.
std::optional<PropertyInfo> FindProperty(FolderKind folder, std::u16string_view name) {
    while (!name.empty() && name.front() == u' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    // Only a single outer pair goes, so "[[Start]]" is left as "[Start]" and finds nothing. "[]"
    // becomes empty and finds nothing either.
    if (name.size() >= 2 && name.front() == u'[' && name.back() == u']') name = name.substr(1, name.size() - 2);
    // A linear search in table order that returns the first name equal under CompareText.
    for (const PropertyInfo& info : TableOf(folder))
        if (CompareText(info.name, name) == 0) return info;
    return std::nullopt;
}

// The id should belong to the item's folder; otherwise the value is 0LL whatever the property's
// type.
PropValue ReadProperty(const ItemData& item, PropId id) { return std::visit(Reader{id}, item); }

}  // namespace daybrite::poom
