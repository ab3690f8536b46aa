// daybrite-pim remind [--once] [--now YYYY-MM-DDTHH:MM]
//
// The watch wakes every second to read the store's change counters, the
// clock and the system's zone, and looks for due reminders when a counter
// moved, the zone changed, the clock jumped, or the next known reminder's
// time came (at the latest every few minutes). Each reminder is sent first
// and marked fired after, so a failure to send leaves it to be tried again.
#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ostream>

#include "pim/cli/commands.h"
#include "pim/cli/desktop_notification.h"
#include "pim/cli/device_zone.h"
#include "pim/reminders.h"

namespace pim::cli {
namespace {

// How far back a reminder missed while nothing ran is still sent.
constexpr PimTicks kCatchUp = kTicksPerDay;
// Sent later than this after its time, a reminder says it is late.
constexpr PimTicks kLateAfter = kTicksPerMinute;
// Longest sleep between two looks, and the wait after a failed send.
constexpr PimTicks kLookEvery = 5 * kTicksPerMinute;
constexpr PimTicks kRetryAfter = 30 * kTicksPerSecond;
// A wall clock that moves this much more or less than the steady clock jumped.
constexpr PimTicks kJump = 2 * kTicksPerSecond;

// Ticks between 1601-01-01 and 1970-01-01.
constexpr PimTicks kUnixEpoch = 116444736000000000;

PimTicks WallNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpoch + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

PimTicks SteadyNow() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// The wall clock, or with --now a clock set to that time that runs on.
struct ReminderClock {
    PimTicks offset = 0;
    PimTicks Now() const { return WallNow() + offset; }
};

std::string LocalText(PimTicks utc, bool dayOnly) {
    std::string text = FormatLocalMinute(UtcToLocal(utc));
    if (dayOnly) return text.substr(0, 10);
    text[10] = ' ';
    return text;
}

DesktopNotification NotificationFor(const Reminder& reminder, bool late) {
    DesktopNotification n;
    n.summary = reminder.subject.empty() ? "(no subject)" : Utf16ToUtf8(reminder.subject);
    if (late) n.body = "Late: this reminder was due at " + LocalText(reminder.remindAt, false) + ".\n";
    if (reminder.kind == PimKind::Task)
        n.body += "Task due " + LocalText(reminder.startsAt, true);
    else if (reminder.allDay)
        n.body += "All day, " + LocalText(reminder.startsAt, true);
    else
        n.body += "Starts " + LocalText(reminder.startsAt, false);
    if (!reminder.location.empty()) n.body += "\n" + Utf16ToUtf8(reminder.location);
    n.late = late;
    return n;
}

enum class Sent { All, NotAll };

// Sends every unfired reminder due by `now` (back to a day) and marks it.
std::optional<Sent> SendDue(Context& context, NotificationBus& bus, PimTicks now) {
    auto due = QueryReminders(context.store, now - kCatchUp, now);
    if (!due) {
        Fail(context, kExitFailed, "cannot read the reminders from the store");
        return std::nullopt;
    }
    Sent sent = Sent::All;
    for (const Reminder& reminder : *due) {
        bool late = now - reminder.remindAt > kLateAfter;
        if (std::string error = bus.Send(NotificationFor(reminder, late)); !error.empty()) {
            Fail(context, kExitFailed, error);
            sent = Sent::NotAll;
            continue;
        }
        if (PimResult marked = MarkReminderFired(context.store, reminder, now); !marked.ok())
            Fail(context, kExitFailed, marked.message);
        context.out << "reminded\t" << reminder.oid << '\t' << FormatLocalMinute(UtcToLocal(reminder.startsAt)) << '\t'
                    << LineText(reminder.subject) << (late ? "\tlate" : "") << std::endl;
    }
    return sent;
}

// When to look again: the next reminder's time, at the latest kLookEvery on.
PimTicks NextLook(Context& context, PimTicks now) {
    PimTicks latest = now + kLookEvery;
    auto coming = QueryReminders(context.store, now + 1, latest);
    if (!coming || coming->empty()) return latest;
    return coming->front().remindAt;
}

// Set by SIGINT and SIGTERM. The store may have started threads before the
// watch began, so the signal can land on any of them: a flag seen within the
// second serves where a signalfd (blocked in this thread only) would not.
volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) { stopRequested = 1; }

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Watch(Context& context, NotificationBus& bus, const ReminderClock& clock) {
    CatchStopSignals();
    std::optional<ChangeCounters> seen;
    PimTicks nextLook = 0, lastWall = clock.Now(), lastSteady = SteadyNow();
    while (!stopRequested) {
        PimTicks now = clock.Now(), steady = SteadyNow();
        bool jumped = std::abs((now - lastWall) - (steady - lastSteady)) > kJump;
        lastWall = now;
        lastSteady = steady;
        bool zoneMoved = FollowSystemZone();
        auto counters = context.store.ReadChangeCounters();
        if (counters != seen || zoneMoved || jumped || now >= nextLook) {
            seen = counters;
            auto sent = SendDue(context, bus, now);
            nextLook = sent == Sent::All ? NextLook(context, now) : now + kRetryAfter;
        }
        poll(nullptr, 0, 1000);  // a signal cuts it short
    }
    return kExitOk;
}

}  // namespace

int RunRemind(Context& context, const Args& args) {
    bool once = false;
    ReminderClock clock;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--once") {
            once = true;
        } else if (args[i] == "--now") {
            auto local = i + 1 < args.size() ? ParseLocalMinute(args[i + 1]) : std::nullopt;
            if (!local) return Fail(context, kExitUsage, "--now takes a local time YYYY-MM-DDTHH:MM");
            clock.offset = LocalToUtc(*local) - WallNow();
            ++i;
        } else {
            return Fail(context, kExitUsage, "unknown option " + args[i]);
        }
    }
    NotificationBus bus;
    if (!once) return Watch(context, bus, clock);
    auto sent = SendDue(context, bus, clock.Now());
    return sent == Sent::All ? kExitOk : kExitFailed;
}

}  // namespace pim::cli
