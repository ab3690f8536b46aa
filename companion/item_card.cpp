/*
 * Builds the plain-text cards the companion prints. Each card function maps an item's fields to
 * label and value pairs, and Card joins them, dropping every pair whose value is empty, so unset
 * fields leave no blank lines. Text converts the store's UTF-16 strings to UTF-8. Date and Time
 * format days and times, Time shifting timed items into local time with the item's zone, and small
 * helpers turn codes and flags into words or empty strings.
 */
#include "companion/item_card.h"

#include <initializer_list>
#include <utility>

namespace {

using Field = std::pair<const char*, std::string>;

std::string Card(const char* title, std::initializer_list<Field> fields) {
    std::string out = std::string(title) + "\n";
    for (const Field& field : fields) {
        // Only an empty value is skipped; "none" is text, so a task with no due date still shows
        // "Due: none".
        if (!field.second.empty()) out += std::string(field.first) + ": " + field.second + "\n";
    }
    return out;
}

std::string Text(const std::u16string& text) { return pim::Utf16ToUtf8(text); }

std::string Date(const pim::PimDate& date) {
    // An unset or no-date value reads as "none".
    if (!date.IsSet() || pim::IsNoDate(date)) return "none";
    // Year 2000 is a leap year, so 29 February still formats; the first five characters of the
    // result are dropped.
    if (!date.HasYear()) return pim::FormatDate(pim::PimDate{2000, date.month, date.day}).substr(5);
    return pim::FormatDate(date);
}

// All-day items keep floating midnights; their end is the midnight after.
std::string Time(pim::PimTicks ticks, bool allDay, const std::string& zone) {
    // All-day items show the date alone, with no zone shift.
    if (allDay) return pim::FormatDate(pim::TicksToDate(ticks));
    // Timed items are stored in UTC and shown in the item's zone.
    return pim::FormatLocalMinute(pim::UtcToLocal(ticks, zone));
}

const char* Importance(int importance) {
    switch (importance) {
    case pim::kImportanceLow: return "low";
    case pim::kImportanceHigh: return "high";
    default: return "normal";
    }
}

// Only private gets a word; any other value is empty, so the line is hidden.
const char* Sensitivity(int sensitivity) { return sensitivity == pim::kSensitivityPrivate ? "private" : ""; }

std::string Reminder(bool set, int minutes) {
    // An unset reminder is empty; 15 minutes set gives "15 minutes before".
    return set ? std::to_string(minutes) + " minutes before" : "";
}

}  // namespace

std::string AppointmentCard(const pim::Appointment& item) {
    // An all-day end is the midnight after the last day, so one day is taken off: 3 to 5 March is
    // stored ending 6 March and shows 5 March. The end > start test keeps a zero-length item from
    // showing the day before its start.
    const pim::PimTicks lastDay = item.allDay && item.end > item.start ? item.end - pim::kTicksPerDay : item.end;
    return Card("Appointment", {{"Subject", Text(item.subject)},
                                {item.allDay ? "First day" : "Starts", Time(item.start, item.allDay, item.timeZone)},
                                {item.allDay ? "Last day" : "Ends", Time(lastDay, item.allDay, item.timeZone)},
                                {"Location", Text(item.location)},
                                {"Categories", Text(item.categories)},
                                {"Recurs", item.IsRecurring() ? item.rrule : ""},
                                {"Reminder", Reminder(item.reminderSet, item.reminderMinutes)},
                                {"Sensitivity", Sensitivity(item.sensitivity)}});
}

std::string TaskCard(const pim::Task& item) {
    return Card("Task", {{"Subject", Text(item.subject)},
                         {"Starts", Date(item.startDate)},
                         {"Due", Date(item.dueDate)},
                         {"Importance", Importance(item.importance)},
                         {"Status", item.complete ? "complete" : "not complete"},
                         {"Categories", Text(item.categories)},
                         {"Recurs", item.isRecurring ? "yes" : ""},
                         {"Reminder", Reminder(item.reminderSet, item.reminderMinutes)},
                         {"Sensitivity", Sensitivity(item.sensitivity)}});
}

std::string ContactCard(const pim::Contact& item) {
    std::string name = Text(item.firstName);
    // The space is added only when both names are present.
    if (!item.lastName.empty()) name += (name.empty() ? "" : " ") + Text(item.lastName);
    return Card("Contact", {{"Name", name},
                            {"File as", Text(item.fileAs)},
                            {"Birthday", item.birthday.IsSet() ? Date(item.birthday) : ""},
                            {"Anniversary", item.anniversary.IsSet() ? Date(item.anniversary) : ""},
                            {"Spouse", Text(item.spouse)},
                            {"Categories", Text(item.categories)}});
}
