/*
 * Script commands that work an item's options property sheet as a user would. Each Prepare
 * function checks its arguments when the script is read, returning an empty action with `error`
 * set on bad input. Otherwise it returns an action that runs later and reports a problem as a
 * non-empty string. Actions open the options or tap tabs, controls and OK with injected pen
 * events, calling Settle after each. Others queue answers through PushDialogAnswer or
 * PushMenuAnswer.
 */
#include "today/script/options_commands.h"

#include "platform/dialog_host.h"
#include "platform/menu_host.h"
#include "platform/property_sheet.h"
#include "platform/property_sheet_host.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "today/host_clock.h"
#include "today/options_open.h"
#include "today/script/text_parse.h"
#include "today/today_host.h"

namespace {

constexpr char kNoSheet[] = "no options sheet is open";

// The message reads, for example, "expected 1 argument, got 2".
bool ExpectCount(const ScriptArgs& args, size_t count, std::string& error) {
    if (args.size() == count) return true;
    error = "expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
            std::to_string(args.size());
    return false;
}

// The range is inclusive; unparsable and out-of-range text give the same message.
std::optional<int> NumberArgument(const std::string& text, int lowest, int highest, std::string& error) {
    std::optional<int> value = ParseInteger(text);
    if (!value || *value < lowest || *value > highest) {
        error = "expected a number from " + std::to_string(lowest) + " to " + std::to_string(highest) + ", not '" +
                text + "'";
        return std::nullopt;
    }
    return value;
}

POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Settle runs after the down and after the up, before anything else is sent.
void TapAt(POINT point) {
    InjectPenDown(point.x, point.y);
    Settle();
    InjectPenUp(point.x, point.y);
    Settle();
}

// Null when no sheet is open; otherwise the page the sheet reports as current.
HWND ShownPage() {
    HWND sheet = GetOpenPropertySheet();
    return sheet ? reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
}

// On a page taller than the sheet's area, taps the scroll strip as a user
// would until the control is wholly in view (or the page cannot move on).
void ScrollIntoView(HWND control) {
    RECT strip{};
    constexpr int kMostTaps = 16;
    for (int taps = 0; taps < kMostTaps && GetPropertySheetScrollStrip(&strip); ++taps) {
        RECT rect{};
        GetWindowRect(control, &rect);
        if (rect.top >= strip.top && rect.bottom <= strip.bottom) return;
        // Taps 2 pixels inside the strip's top when the control is above it, else 3 inside its
        // bottom. It stops after 16 taps or when no strip is reported, so a page that does not
        // move cannot loop forever.
        const int y = rect.top < strip.top ? strip.top + 2 : strip.bottom - 3;
        TapAt(POINT{(strip.left + strip.right) / 2, y});
    }
}

// Taps the control near its left end, half a line down: a check box's box,
// a list's text, a button's face.
std::string TapControl(int id) {
    HWND page = ShownPage();
    if (!page) return kNoSheet;
    HWND control = GetDlgItem(page, id);
    // A hidden control counts as absent, as on a page not shown.
    if (!control || !IsWindowVisible(control)) return "the shown page has no control " + std::to_string(id);
    ScrollIntoView(control);
    RECT rect{};
    GetWindowRect(control, &rect);
    // The tap lands 4 pixels right of the control's left edge, at its vertical middle.
    TapAt(POINT{rect.left + 4, (rect.top + rect.bottom) / 2});
    return {};
}

ScriptAction ControlTap(const ScriptArgs& args, std::string& error) {
    if (!ExpectCount(args, 1, error)) return {};
    std::optional<int> id = NumberArgument(args[0], 0, 65535, error);
    if (!id) return {};
    return [id = *id](ScriptContext&) { return TapControl(id); };
}

ScriptAction QueueAnswer(std::string answer) {
    return [answer = std::move(answer)](ScriptContext&) -> std::string {
        PushDialogAnswer(answer);
        return {};
    };
}

}  // namespace

ScriptAction PrepareOptions(const ScriptArgs& args, std::string& error) {
    if (!ExpectCount(args, 0, error)) return {};
    return [](ScriptContext& context) -> std::string {
        // A second open is refused while any sheet is open.
        if (GetOpenPropertySheet()) return "the options are open already";
        if (!OpenItemOptions(context.host.Module(), context.host.TodayWindowHandle())) {
            return "the item has no options dialog";
        }
        Settle();
        return {};
    };
}

ScriptAction PreparePage(const ScriptArgs& args, std::string& error) {
    if (!ExpectCount(args, 1, error)) return {};
    std::optional<int> page = NumberArgument(args[0], 1, 8, error);
    if (!page) return {};
    // Script pages 1 to 8 become tab indexes 0 to 7.
    return [index = *page - 1](ScriptContext&) -> std::string {
        RECT tab{};
        if (!GetOpenPropertySheet()) return kNoSheet;
        if (!GetPropertySheetTabRect(index, &tab)) return "the sheet has no tab " + std::to_string(index + 1);
        TapAt(Centre(tab));
        return {};
    };
}

// Check and press both tap the control; the control's own handling decides the effect.
ScriptAction PrepareCheck(const ScriptArgs& args, std::string& error) { return ControlTap(args, error); }
ScriptAction PreparePress(const ScriptArgs& args, std::string& error) { return ControlTap(args, error); }

ScriptAction PrepareChoose(const ScriptArgs& args, std::string& error) {
    if (!ExpectCount(args, 2, error)) return {};
    std::optional<int> id = NumberArgument(args[0], 0, 65535, error);
    if (!id) return {};
    std::optional<int> entry = NumberArgument(args[1], 1, 1000, error);
    if (!entry) return {};
    return [id = *id, entry = *entry](ScriptContext&) -> std::string {
        // The answer is queued before the tap that opens the menu. If the tap cannot be made, the
        // menu answers are cleared so a later menu does not take a stale one.
        PushMenuAnswer(entry);
        std::string problem = TapControl(id);
        if (!problem.empty()) ClearMenuAnswers();
        return problem;
    };
}

ScriptAction PrepareDone(const ScriptArgs& args, std::string& error) {
    if (!ExpectCount(args, 0, error)) return {};
    return [](ScriptContext&) -> std::string {
        RECT ok{};
        // No OK rectangle is taken to mean no sheet is open.
        if (!GetPropertySheetOkRect(&ok)) return kNoSheet;
        TapAt(Centre(ok));
        return {};
    };
}

ScriptAction PrepareAnswer(const ScriptArgs& args, std::string& error) {
    if (!ExpectCount(args, 1, error)) return {};
    if (args[0] != "yes" && args[0] != "no" && args[0] != "ok" && args[0] != "cancel") {
        error = "expected yes, no, ok or cancel, not '" + args[0] + "'";
        return {};
    }
    return QueueAnswer(args[0]);
}

ScriptAction PreparePickColour(const ScriptArgs& args, std::string& error) {
    // "custom N" takes N from 1 to 16 and is queued as written, e.g. "custom 3".
    if (args.size() == 2 && args[0] == "custom") {
        std::optional<int> slot = NumberArgument(args[1], 1, 16, error);
        return slot ? QueueAnswer("custom " + args[1]) : ScriptAction{};
    }
    if (!ExpectCount(args, 1, error)) return {};
    std::string colour = args[0];
    // The '#' is optional and stripped for the check only; the queued answer is the argument as
    // written, '#' included. "cancel" passes unchecked.
    if (!colour.empty() && colour[0] == '#') colour.erase(0, 1);
    if (args[0] != "cancel" &&
        (colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)) {
        error = "expected RRGGBB in hex, 'custom N' or 'cancel', not '" + args[0] + "'";
        return {};
    }
    return QueueAnswer(args[0]);
}

ScriptAction PreparePickFile(const ScriptArgs& args, std::string& error) {
    if (!ExpectCount(args, 1, error)) return {};
    // Any text is accepted and queued unchanged.
    return QueueAnswer(args[0]);
}
