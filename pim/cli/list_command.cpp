// daybrite-pim list --from DAY --to DAY: the occurrences, open tasks and
// yearly dates of the days, in device-local time.
#include <ostream>

#include "pim/cli/commands.h"
#include "pim/cli/options.h"

namespace pim::cli {
namespace {

// A task with no date shows as "-".
std::string FormatTaskDate(const PimDate& d) { return IsNoDate(d) ? "-" : FormatDate(d); }

// First and last names are joined by a space only when both exist; with neither, the file-as name
// stands in.
std::string ContactName(const Contact& c) {
    std::u16string name = c.firstName;
    if (!c.firstName.empty() && !c.lastName.empty()) name += u' ';
    name += c.lastName;
    if (name.empty()) name = c.fileAs;
    return LineText(name);
}

// Overlap with the days, ends exclusive: an item ending at the first midnight
// is not on them, one of no length starting there is.
bool OnDays(const Appointment& a, PimTicks from, PimTicks until) {
    // With bounds F and U, an item starting at U is out. One ending at F is out unless it also
    // starts there with no length, so a zero-length item at F is in.
    return a.start < until && (a.end > from || (a.end == a.start && a.start >= from));
}

void PrintAppointment(Context& context, const Appointment& a) {
    std::string start, end;
    // All-day ticks are local days already, while timed ones are UTC and shown in local time. For
    // all-day items the printed end is the exclusive end day.
    if (a.allDay) {
        start = FormatDate(TicksToDate(a.start));
        end = FormatDate(TicksToDate(a.end));
    } else {
        start = FormatLocalMinute(UtcToLocal(a.start));
        end = FormatLocalMinute(UtcToLocal(a.end));
    }
    context.out << "appointment\t" << a.oid << '\t' << start << '\t' << end << '\t' << LineText(a.subject) << '\n';
}

}  // namespace

int RunList(Context& context, const Args& args) {
    std::string error;
    auto options = ParseOptions(args, {{"--from", "--to"}, {}}, &error);
    if (!options) return Fail(context, kExitUsage, error);
    if (!options->positional.empty()) return Fail(context, kExitUsage, "unexpected " + options->positional[0]);
    auto from = ParseDate(options->Value("--from").value_or(""));
    auto to = ParseDate(options->Value("--to").value_or(""));
    if (!from || !to) return Fail(context, kExitUsage, "list needs --from YYYY-MM-DD and --to YYYY-MM-DD");
    // The dates are compared by day number; equal days list a single day.
    if (DaysFromCivil(to->year, to->month, to->day) < DaysFromCivil(from->year, from->month, from->day))
        return Fail(context, kExitUsage, "--to is before --from");

    // The span runs from the local midnight starting --from to the local midnight after --to, then
    // is converted to UTC for the query and for timed items.
    PimTicks localFrom = DateToTicks(*from), localUntil = DateToTicks(*to) + kTicksPerDay;
    PimTicks utcFrom = LocalToUtc(localFrom), utcUntil = LocalToUtc(localUntil);
    auto appointments = context.store.QueryOccurrences(utcFrom, utcUntil);
    // Only incomplete tasks whose start or due date falls in the days are listed.
    auto tasks = context.store.QueryTasks({*from, *to, TaskDateMatch::StartOrDue, Completion::Incomplete});
    auto occasions = context.store.QueryOccasions(*from, *to);
    if (!appointments || !tasks || !occasions) return Fail(context, kExitFailed, "cannot read the store");

    for (const auto& a : *appointments) {
        // Occurrences are checked again against the days; all-day ones use the local bounds, as
        // their ticks are local.
        bool on = a.allDay ? OnDays(a, localFrom, localUntil) : OnDays(a, utcFrom, utcUntil);
        if (on) PrintAppointment(context, a);
    }
    for (const auto& t : *tasks)
        context.out << "task\t" << t.oid << '\t' << FormatTaskDate(t.startDate) << '\t' << FormatTaskDate(t.dueDate)
                    << '\t' << LineText(t.subject) << '\n';
    for (const auto& hit : *occasions) {
        // An occasion whose contact cannot be read is skipped without a message.
        auto contact = context.store.GetContact(hit.oid);
        if (!contact) continue;
        context.out << (hit.occasion == ContactOccasion::Birthday ? "birthday\t" : "anniversary\t") << hit.oid << '\t'
                    << FormatDate(hit.on) << '\t' << ContactName(*contact) << '\n';
    }
    return kExitOk;
}

}  // namespace pim::cli
