/*
 * Holds the table of script commands and the prepare functions for the basic ones: pen events, the
 * clock, the foreground application, snapshots, agenda printing, beep checks, menu answers and
 * quit. Each prepare function checks its arguments while the script is read; on bad ones it sets
 * `error` and returns an empty action. Otherwise it returns a lambda that holds the parsed values
 * and runs later against the ScriptContext. Most actions call Settle so the next step sees the
 * item's replies. ScriptCommands hands the table to the parser, and some rows point to prepare
 * functions in other files.
 */
#include "today/script/script_commands.h"

#include <algorithm>
#include <ostream>

#include "platform/kernel.h"
#include "platform/menu_host.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "today/host_clock.h"
#include "today/script/options_commands.h"
#include "today/script/script_program_commands.h"
#include "today/startup_run.h"
#include "today/script/text_parse.h"
#include "today/today_host.h"

namespace {

// Tap does a down and an up at the same point, with a settle between them.
enum class PenEvent { Down, Move, Up, Tap };

// False with `error` set when there are not exactly `count` arguments.
bool HasCount(const ScriptArgs& args, size_t count, std::string& error) {
    // For example, with count 1 and two arguments the error reads "expected 1 argument, got 2".
    if (args.size() == count) return true;
    error = "expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
            std::to_string(args.size());
    return false;
}

// On a screen 240 pixels wide, x = 300 becomes 239 and x = -5 becomes 0. The screen size is read
// each time an action runs, not when the script is loaded.
POINT ClipToScreen(int x, int y) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    return {std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)};
}

// Both coordinates are parsed when the script is loaded, so a bad number stops the load before any
// step runs. They are clipped only when the action runs.
ScriptAction PreparePen(const ScriptArgs& args, std::string& error, PenEvent event) {
    if (!HasCount(args, 2, error)) return {};
    std::optional<int> x = ParseInteger(args[0]);
    std::optional<int> y = ParseInteger(args[1]);
    if (!x || !y) {
        error = "coordinates must be whole numbers, not '" + args[0] + " " + args[1] + "'";
        return {};
    }
    return [x = *x, y = *y, event](ScriptContext&) -> std::string {
        POINT at = ClipToScreen(x, y);
        if (event == PenEvent::Down || event == PenEvent::Tap) InjectPenDown(at.x, at.y);
        if (event == PenEvent::Move) InjectPenMove(at.x, at.y);
        // The settle between down and up lets the item handle the down before it sees the up.
        if (event == PenEvent::Tap) Settle();
        if (event == PenEvent::Up || event == PenEvent::Tap) InjectPenUp(at.x, at.y);
        // Every pen event settles at the end, whatever its kind.
        Settle();
        return {};
    };
}

ScriptAction PrepareDown(const ScriptArgs& args, std::string& error) { return PreparePen(args, error, PenEvent::Down); }
ScriptAction PrepareMove(const ScriptArgs& args, std::string& error) { return PreparePen(args, error, PenEvent::Move); }
ScriptAction PrepareUp(const ScriptArgs& args, std::string& error) { return PreparePen(args, error, PenEvent::Up); }
ScriptAction PrepareTap(const ScriptArgs& args, std::string& error) { return PreparePen(args, error, PenEvent::Tap); }

// Shared by wait and suspend. It returns nullopt when the argument count is wrong, with the error
// already set by HasCount, or when the text is not a duration.
std::optional<ULONGLONG> DurationArgument(const ScriptArgs& args, std::string& error) {
    if (!HasCount(args, 1, error)) return std::nullopt;
    std::optional<ULONGLONG> duration = ParseDuration(args[0]);
    if (!duration) error = "a duration is a whole number with ms, s, m or h (at most 30 days), not '" + args[0] + "'";
    return duration;
}

ScriptAction PrepareWait(const ScriptArgs& args, std::string& error) {
    std::optional<ULONGLONG> duration = DurationArgument(args, error);
    if (!duration) return {};
    return [ms = *duration](ScriptContext&) -> std::string {
        // The header describes what happens here: the clock moves on and timers fire in order.
        RunPaced(ms);
        return {};
    };
}

ScriptAction PrepareSuspend(const ScriptArgs& args, std::string& error) {
    std::optional<ULONGLONG> duration = DurationArgument(args, error);
    if (!duration) return {};
    return [ms = *duration](ScriptContext&) -> std::string {
        // SuspendFor returning false ends the run with this text. The step settles only on
        // success.
        if (!SuspendFor(ms)) return "the clock is not virtual";
        Settle();
        return {};
    };
}

ScriptAction PrepareDate(const ScriptArgs& args, std::string& error) {
    if (!HasCount(args, 1, error)) return {};
    std::optional<SYSTEMTIME> date = ParseLocalDateTime(args[0]);
    if (!date) {
        error = "expected a valid YYYY-MM-DDTHH:MM, not '" + args[0] + "'";
        return {};
    }
    return [date = *date](ScriptContext&) -> std::string {
        // A refused date fails the step. A date that cannot be read never gets this far, because
        // it was rejected at load time.
        if (!SetLocalTime(&date)) return "the clock refused the date";
        Settle();
        return {};
    };
}

ScriptAction PrepareForeground(const ScriptArgs& args, std::string& error) {
    if (!HasCount(args, 1, error)) return {};
    if (args[0] != "today" && args[0] != "other") {
        error = "expected 'today' or 'other', not '" + args[0] + "'";
        return {};
    }
    // The choice is reduced to a bool at load time, so the action makes no string comparison when
    // it runs.
    return [today = args[0] == "today"](ScriptContext& context) -> std::string {
        if (today) context.host.BringTodayToFront();
        else context.host.BringOtherToFront();
        Settle();
        return {};
    };
}

ScriptAction PrepareSnapshot(const ScriptArgs& args, std::string& error) {
    if (!HasCount(args, 1, error)) return {};
    return [path = args[0]](ScriptContext&) -> std::string {
        // The settle comes first, so the picture shows the screen after pending replies are
        // handled.
        Settle();
        if (!WriteSurfacePng(nullptr, path.c_str())) return "cannot write " + path;
        return {};
    };
}

ScriptAction PreparePrintAgenda(const ScriptArgs& args, std::string& error) {
    if (!HasCount(args, 0, error)) return {};
    return [](ScriptContext& context) -> std::string {
        Settle();
        // The settle runs before printing, for the same reason as in snapshot.
        PrintAgenda(context.host.Probe(), context.out);
        return {};
    };
}

ScriptAction PrepareExpectBeep(const ScriptArgs& args, std::string& error) {
    if (!HasCount(args, 0, error)) return {};
    return [](ScriptContext& context) -> std::string {
        UINT beeps = GetBeepCount();
        // The count is compared with the one stored by the previous expect-beep, which is 0 at the
        // start. For example, with beepsSeen 2 and GetBeepCount 3 the check passes and 3 is
        // stored, so a second check with no new beep fails.
        bool beeped = beeps != context.beepsSeen;
        context.beepsSeen = beeps;
        return beeped ? std::string() : "no beep since the last check";
    };
}

// "menu N" answers the next pop-up menu with its entry N (separators not
// counted), "menu cancel" dismisses it; the menu takes the answer as it opens,
// so the command comes before the tap that opens the menu.
ScriptAction PrepareMenu(const ScriptArgs& args, std::string& error) {
    if (!HasCount(args, 1, error)) return {};
    // "cancel" becomes kMenuAnswerDismiss; any other text must parse as an integer.
    std::optional<int> entry = args[0] == "cancel" ? std::optional<int>(kMenuAnswerDismiss) : ParseInteger(args[0]);
    if (!entry || *entry < 0) {
        error = "expected an entry number from 1 or 'cancel', not '" + args[0] + "'";
        return {};
    }
    return [entry = *entry](ScriptContext&) -> std::string {
        // Nothing settles here, because nothing happens until a menu opens and takes the queued
        // answer.
        PushMenuAnswer(entry);
        return {};
    };
}

ScriptAction PrepareQuit(const ScriptArgs& args, std::string& error) {
    if (!HasCount(args, 0, error)) return {};
    return [](ScriptContext& context) -> std::string {
        // The flag only takes effect through ScriptRun::RunNext, which stops after this step.
        context.quit = true;
        return {};
    };
}

// The parser searches these rows in order by exact name. Each row's usage text appears in its load
// errors.
const ScriptCommandSpec kCommands[] = {
    {"down", "X Y", &PrepareDown},
    {"move", "X Y", &PrepareMove},
    {"up", "X Y", &PrepareUp},
    {"tap", "X Y", &PrepareTap},
    {"wait", "DURATION", &PrepareWait},
    {"date", "YYYY-MM-DDTHH:MM", &PrepareDate},
    {"foreground", "today|other", &PrepareForeground},
    {"suspend", "DURATION", &PrepareSuspend},
    {"snapshot", "FILE", &PrepareSnapshot},
    {"print-agenda", "", &PreparePrintAgenda},
    {"expect-beep", "", &PrepareExpectBeep},
    {"menu", "N|cancel", &PrepareMenu},
    {"options", "", &PrepareOptions},
    {"page", "N", &PreparePage},
    {"check", "ID", &PrepareCheck},
    {"press", "ID", &PreparePress},
    {"choose", "ID N", &PrepareChoose},
    {"done", "", &PrepareDone},
    {"answer", "yes|no|ok|cancel", &PrepareAnswer},
    {"pick-colour", "RRGGBB|custom N|cancel", &PreparePickColour},
    {"pick-file", "NAME|cancel", &PreparePickFile},
    {"picker", "FIELD up|down [COUNT]", &PreparePicker},
    {"programs", "", &PreparePrograms},
    {"cards", "", &PrepareCards},
    {"dismiss", "", &PrepareDismiss},
    {"type", "TEXT...", &PrepareType},
    {"key", "NAME", &PrepareKey},
    {"handoff", "", &PrepareHandoff},
    {"quit", "", &PrepareQuit},
};

}  // namespace

std::span<const ScriptCommandSpec> ScriptCommands() { return kCommands; }
