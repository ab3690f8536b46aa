/*
 * Turns parsed options into changes on appointments, tasks and contacts. The *Options functions
 * give the options each kind accepts, adding the undoing flags (--timed, --public, --no-reminder,
 * --incomplete) only for edit. The Apply functions check what an add requires, parse each value
 * given and set only the fields named, returning the first problem as a message. Fields set before
 * a later value fails stay changed in the item.
 */
#include "pim/cli/item_options.h"

#include <charconv>

#include "pim/recurrence.h"
#include "pim/series_times.h"

namespace pim::cli {
namespace {

// The edit-only flags undo a setting, so they are added to the flags only for edit.
OptionSpec WithEditExtras(OptionSpec optionSpec, Mode mode, std::initializer_list<const char*> extras) {
    if (mode == Mode::Edit)
        for (const char* flag : extras) optionSpec.flags.insert(flag);
    return optionSpec;
}

std::optional<int> ParseMinutes(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepts 0 to 525,600 minutes (60 × 24 × 365, one year); a negative value, text after the
    // digits or an overflowing number is refused.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 60 * 24 * 365)
        return std::nullopt;
    return value;
}

// A task date: YYYY-MM-DD, or "-" / "none" for no date.
std::optional<PimDate> ParseTaskDate(const std::string& text) {
    // A task with no date holds kNoDate, unlike a cleared contact date, which is a default
    // PimDate.
    if (text == "-" || text == "none") return kNoDate;
    return ParseDate(text);
}

// A contact date: YYYY-MM-DD, --MM-DD without a year, or "-" / "none" to clear.
std::optional<PimDate> ParseContactDate(const std::string& text) {
    if (text == "-" || text == "none") return PimDate{};
    // In the yearless form, "--02-29" becomes "2000-02-29" for checking and is then kept with year
    // 0.
    if (text.size() == 7 && text.rfind("--", 0) == 0) {
        auto d = ParseDate("2000" + text.substr(1));  // a leap year, so 29 February is allowed
        if (!d) return std::nullopt;
        return PimDate{0, d->month, d->day};
    }
    return ParseDate(text);
}

void ApplyCommon(const ParsedOptions& o, std::u16string& subject, std::u16string& categories, int& sensitivity) {
    if (auto v = o.Value("--subject")) subject = Utf8ToUtf16(*v);
    // Categories are split and joined again rather than stored as typed.
    if (auto v = o.Value("--categories")) categories = JoinCategories(SplitCategories(Utf8ToUtf16(*v)));
    if (o.flags.count("--private")) sensitivity = kSensitivityPrivate;
    // When both --private and --public are given, --public wins because it is applied last.
    if (o.flags.count("--public")) sensitivity = kSensitivityNormal;
}

std::optional<std::string> ApplyAppointmentTimes(const ParsedOptions& o, Mode mode, Appointment& a) {
    // --all-day wins over --timed; with neither, the item keeps its current kind.
    bool allDay = o.flags.count("--all-day") ? true : o.flags.count("--timed") ? false : a.allDay;
    // Switching kind in an edit needs new times, just as an add does.
    bool switching = mode == Mode::Edit && allDay != a.allDay;
    auto startText = o.Value("--start"), endText = o.Value("--end");
    if ((mode == Mode::Add || switching) && !startText) return "--start is needed";
    if ((mode == Mode::Add || switching) && !allDay && !endText) return "--end is needed";
    std::string zone = EffectiveZone("");
    const PimTicks oldStart = a.start;
    if (allDay) {
        // Days given inclusive: --end names the last day.
        std::optional<PimDate> first = startText ? ParseDate(*startText) : TicksToDate(a.start);
        if (!first) return "--start of an all-day appointment takes YYYY-MM-DD";
        std::optional<PimDate> last = endText ? ParseDate(*endText) : std::nullopt;
        if (endText && !last) return "--end of an all-day appointment takes YYYY-MM-DD";
        PimTicks start = DateToTicks(*first);
        // --end is inclusive, so --start day D with --end D+2 ends at the midnight after D+2,
        // which is three days. An edit without --end keeps the old length; anything else lasts one
        // day.
        PimTicks end = last                                   ? DateToTicks(*last) + kTicksPerDay
                       : mode == Mode::Edit && !switching ? start + (a.end - a.start)  // keeps its length
                                                          : start + kTicksPerDay;
        // Because a day is added, an --end equal to --start makes a one-day appointment and
        // passes.
        if (end <= start) return "--end is before --start";
        a.start = start;
        a.end = end;
        // All-day times carry no zone.
        a.timeZone.clear();
    } else {
        // A missing end comes from the stored UTC time shown in local time, so editing one end
        // keeps the other's local time.
        auto start = startText ? ParseLocalMinute(*startText) : std::optional<PimTicks>(UtcToLocal(a.start));
        auto end = endText ? ParseLocalMinute(*endText) : std::optional<PimTicks>(UtcToLocal(a.end));
        if (!start || !end) return "--start and --end take YYYY-MM-DDTHH:MM";
        // Unlike all-day, equal start and end pass: a timed appointment may have no length.
        if (*end < *start) return "--end is before --start";
        a.start = LocalToUtc(*start, zone);
        a.end = LocalToUtc(*end, zone);
        // Times are typed in device time; a timed item keeps its own zone
        // (floating stays floating), a new one takes the device's.
        if (mode == Mode::Add || switching) a.timeZone = zone;
    }
    a.allDay = allDay;
    // Only a start moved within the same kind shifts a recurring appointment's series times, which
    // are given the old start to move from.
    if (mode == Mode::Edit && !switching && a.start != oldStart && a.IsRecurring()) MoveSeriesTimes(a, oldStart);
    return std::nullopt;
}

}  // namespace

OptionSpec AppointmentOptions(Mode mode) {
    return WithEditExtras({{"--subject", "--start", "--end", "--location", "--categories", "--reminder", "--rrule", "--notes"},
                           {"--all-day", "--private"}},
                          mode, {"--timed", "--public", "--no-reminder"});
}

// For tasks --reminder is a flag with no minutes, unlike an appointment's.
OptionSpec TaskOptions(Mode mode) {
    return WithEditExtras({{"--subject", "--start", "--due", "--importance", "--categories", "--notes"},
                           {"--complete", "--private", "--reminder"}},
                          mode, {"--incomplete", "--public", "--no-reminder"});
}

// Contacts take the same options for add and edit, and no flags.
OptionSpec ContactOptions(Mode) {
    return {{"--first", "--last", "--birthday", "--anniversary", "--spouse", "--categories"}, {}};
}

std::optional<std::string> ApplyAppointment(const ParsedOptions& o, Mode mode, Appointment& a) {
    if (mode == Mode::Add && !o.Value("--subject")) return "--subject is needed";
    // Times are applied first, so a bad time returns before any other field is changed.
    if (auto problem = ApplyAppointmentTimes(o, mode, a)) return problem;
    ApplyCommon(o, a.subject, a.categories, a.sensitivity);
    if (auto v = o.Value("--location")) a.location = Utf8ToUtf16(*v);
    if (auto v = o.Value("--notes")) a.notes = Utf8ToUtf16(*v);
    if (auto v = o.Value("--reminder")) {
        auto minutes = ParseMinutes(*v);
        if (!minutes) return "--reminder takes minutes before the start";
        a.reminderSet = true;
        a.reminderMinutes = *minutes;
    }
    // --no-reminder is applied after --reminder, so given both, the reminder ends up off with its
    // minutes kept.
    if (o.flags.count("--no-reminder")) a.reminderSet = false;
    if (auto v = o.Value("--rrule")) {
        // An empty --rrule passes the check and clears the rule, also dropping the exdates and
        // overrides.
        if (!v->empty() && !IsValidRrule(*v)) return "not a recurrence rule: " + *v;
        a.rrule = *v;
        if (v->empty()) {
            a.exdates.clear();
            a.overrides.clear();
        }
    }
    return std::nullopt;
}

std::optional<std::string> ApplyTask(const ParsedOptions& o, Mode mode, Task& t) {
    if (mode == Mode::Add && !o.Value("--subject")) return "--subject is needed";
    ApplyCommon(o, t.subject, t.categories, t.sensitivity);
    if (auto v = o.Value("--notes")) t.notes = Utf8ToUtf16(*v);
    if (auto v = o.Value("--start")) {
        auto d = ParseTaskDate(*v);
        if (!d) return "--start takes YYYY-MM-DD (or - for none)";
        t.startDate = *d;
    }
    if (auto v = o.Value("--due")) {
        auto d = ParseTaskDate(*v);
        if (!d) return "--due takes YYYY-MM-DD (or - for none)";
        t.dueDate = *d;
    }
    if (auto v = o.Value("--importance")) {
        if (*v == "low") t.importance = kImportanceLow;
        else if (*v == "normal") t.importance = kImportanceNormal;
        else if (*v == "high") t.importance = kImportanceHigh;
        else return "--importance takes low, normal or high";
    }
    if (o.flags.count("--complete")) t.complete = true;
    // Given both, --incomplete wins, and --no-reminder likewise wins over --reminder.
    if (o.flags.count("--incomplete")) t.complete = false;
    if (o.flags.count("--reminder")) t.reminderSet = true;
    if (o.flags.count("--no-reminder")) t.reminderSet = false;
    return std::nullopt;
}

std::optional<std::string> ApplyContact(const ParsedOptions& o, Mode mode, Contact& c) {
    // An added contact needs at least one name part.
    if (mode == Mode::Add && !o.Value("--first") && !o.Value("--last")) return "--first or --last is needed";
    if (auto v = o.Value("--first")) c.firstName = Utf8ToUtf16(*v);
    if (auto v = o.Value("--last")) c.lastName = Utf8ToUtf16(*v);
    if (auto v = o.Value("--spouse")) c.spouse = Utf8ToUtf16(*v);
    if (auto v = o.Value("--categories")) c.categories = JoinCategories(SplitCategories(Utf8ToUtf16(*v)));
    if (auto v = o.Value("--birthday")) {
        auto d = ParseContactDate(*v);
        if (!d) return "--birthday takes YYYY-MM-DD or --MM-DD";
        c.birthday = *d;
    }
    if (auto v = o.Value("--anniversary")) {
        auto d = ParseContactDate(*v);
        if (!d) return "--anniversary takes YYYY-MM-DD or --MM-DD";
        c.anniversary = *d;
    }
    return std::nullopt;
}

}  // namespace pim::cli
