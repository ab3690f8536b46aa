// daybrite-pim show OID: one item's fields, tab-separated, one a line.
#include <ostream>

#include "pim/cli/commands.h"

namespace pim::cli {
namespace {

// An empty value prints no line at all, so absent fields leave no trace. "complete" always prints,
// because yes and no are never empty.
void Field(Context& context, const char* name, const std::string& value) {
    if (!value.empty()) context.out << name << '\t' << value << '\n';
}

// Splits on '\n' and drops a trailing '\r', so CRLF notes print like LF ones. Empty notes print
// nothing, and a final newline adds no empty line, but "a\n\nb" prints an empty middle "notes"
// line.
void Notes(Context& context, const std::u16string& notes) {
    std::string text = Utf16ToUtf8(notes);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        context.out << "notes\t" << LineText(Utf8ToUtf16(line)) << '\n';
        pos = end + 1;
    }
}

// An all-day moment prints as a date taken straight from the ticks, with no zone conversion. A
// timed one prints as a local minute.
std::string Moment(PimTicks t, bool allDay) {
    return allDay ? FormatDate(TicksToDate(t)) : FormatLocalMinute(UtcToLocal(t));
}

void ShowAppointment(Context& context, const Appointment& a) {
    context.out << "appointment\t" << a.oid << '\n';
    Field(context, "subject", LineText(a.subject));
    Field(context, "location", LineText(a.location));
    Field(context, "start", Moment(a.start, a.allDay));
    Field(context, "end", Moment(a.end, a.allDay));
    // A zone given as a whole VTIMEZONE prints its first line's worth only.
    std::string zone = a.allDay ? "" : a.timeZone.empty() ? "floating" : a.timeZone.substr(0, a.timeZone.find('\r'));
    Field(context, "zone", zone.rfind("BEGIN:VTIMEZONE", 0) == 0 ? "defined in the file" : zone);
    Field(context, "rrule", a.rrule);
    Field(context, "categories", LineText(a.categories));
    Field(context, "uid", a.uid);
    Notes(context, a.notes);
}

void ShowTask(Context& context, const Task& t) {
    context.out << "task\t" << t.oid << '\n';
    Field(context, "subject", LineText(t.subject));
    Field(context, "start", IsNoDate(t.startDate) ? "" : FormatDate(t.startDate));
    Field(context, "due", IsNoDate(t.dueDate) ? "" : FormatDate(t.dueDate));
    // Always printed, since the text is never empty.
    Field(context, "complete", t.complete ? "yes" : "no");
    Field(context, "categories", LineText(t.categories));
    Field(context, "uid", t.uid);
    Notes(context, t.notes);
}

void ShowContact(Context& context, const Contact& c) {
    context.out << "contact\t" << c.oid << '\n';
    Field(context, "first", LineText(c.firstName));
    Field(context, "last", LineText(c.lastName));
    Field(context, "file-as", LineText(c.fileAs));
    Field(context, "birthday", c.birthday.IsSet() ? FormatDate(c.birthday) : "");
    Field(context, "categories", LineText(c.categories));
    Field(context, "uid", c.uid);
}

}  // namespace

// The OID alone picks the kind and so the getter. An OID of another kind, or one the getter does
// not find, ends as "no item" with kExitUsage.
int RunShow(Context& context, const Args& args) {
    if (args.size() != 1) return Fail(context, kExitUsage, "show takes one OID");
    auto oid = ParseOid(args[0]);
    if (!oid) return Fail(context, kExitUsage, "not an OID: " + args[0]);
    switch (KindOfOid(*oid)) {
        case PimKind::Appointment:
            // The comma operator prints the item and then returns kExitOk.
            if (auto a = context.store.GetAppointment(*oid)) return ShowAppointment(context, *a), kExitOk;
            break;
        case PimKind::Task:
            if (auto t = context.store.GetTask(*oid)) return ShowTask(context, *t), kExitOk;
            break;
        case PimKind::Contact:
            if (auto c = context.store.GetContact(*oid)) return ShowContact(context, *c), kExitOk;
            break;
        default: break;
    }
    return Fail(context, kExitUsage, "no item with OID " + args[0]);
}

}  // namespace pim::cli
