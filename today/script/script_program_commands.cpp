/*
 * Implements the commands that act beyond the item: the date picker, the programs it starts, their
 * cards, typed text and keys, and the hand-off record. Actions that concern programs first wait,
 * in real time up to kProgramWaitMs, for the started programs, then settle. While a card is open,
 * typed text and plain Enter, Escape or Backspace go to the card instead of injected input. The
 * hand-off record is read directly from the registry.
 */
#include "today/script/script_program_commands.h"

#include <cstdio>
#include <ostream>
#include <sstream>

#include "pim/utf.h"
#include "platform/date_picker.h"
#include "platform/process_host.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/input/handoff_record.h"
#include "today/host_clock.h"
#include "today/screen/program_cards.h"
#include "today/script/key_names.h"
#include "today/script/text_parse.h"
#include "today/today_host.h"

namespace {

// A started program runs in real time; a script waits this long for it.
constexpr DWORD kProgramWaitMs = 10000;
// The largest COUNT that picker accepts.
constexpr int kMaxSteps = 100;

// Returns the error text instead of a bool. Callers assign it to `error` and treat an empty result
// as success; for example, one argument where none is expected gives "expected 0 arguments, got
// 1".
std::string Expect(size_t count, const ScriptArgs& args) {
    if (args.size() == count) return {};
    return "expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
           std::to_string(args.size());
}

void AwaitPrograms() {
    WaitForStartedPrograms(kProgramWaitMs);
    Settle();
}

// This EnumChildWindows callback returns FALSE to stop at the first child whose class name
// matches, storing its handle through `found`. Class names longer than the 32-character buffer are
// cut short.
BOOL FindPicker(HWND window, LPARAM found) {
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    if (wcscmp(name, DATETIMEPICK_CLASSW) != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The rect is in the picker's client coordinates; {10, 0, 30, 20} gives (20, 10), which is then
// turned into screen coordinates for the pen.
void TapCentre(HWND window, const RECT& client) {
    POINT at{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    ClientToScreen(window, &at);
    InjectPenDown(at.x, at.y);
    Settle();
    InjectPenUp(at.x, at.y);
    Settle();
}

std::string OperatePicker(TodayHost& host, int field, bool up, int count) {
    HWND picker = nullptr;
    EnumChildWindows(host.ItemWindow(), &FindPicker, reinterpret_cast<LPARAM>(&picker));
    if (!picker) return "no date picker is open";
    RECT rect{};
    // Fields are numbered from 1 in scripts and from 0 in the message. A zero reply is reported as
    // a field the picker lacks.
    if (!SendMessageW(picker, DTM_GETFIELDRECT, static_cast<WPARAM>(field - 1), reinterpret_cast<LPARAM>(&rect))) {
        return "the picker has no field " + std::to_string(field);
    }
    TapCentre(picker, rect);
    // The same rect is reused for the up or down button. A count of 0 taps the field and nothing
    // else.
    SendMessageW(picker, DTM_GETSPINRECT, up ? 1 : 0, reinterpret_cast<LPARAM>(&rect));
    for (int i = 0; i < count; ++i) TapCentre(picker, rect);
    return {};
}

// This is the same YYYY-MM-DDTHH:MM form that the date command takes.
std::string Time(const SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

std::string DescribeHandoff() {
    HKEY key = nullptr;
    // A missing key and a missing value both print "handoff none".
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return "handoff none";
    }
    HandoffRecord record{};
    DWORD size = sizeof record;
    LONG read = RegQueryValueExW(key, kHandoffValueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&record), &size);
    RegCloseKey(key);
    if (read == ERROR_FILE_NOT_FOUND) return "handoff none";
    // A record of the wrong length reports the number of bytes read.
    if (read != ERROR_SUCCESS || size != sizeof record) return "handoff bad size " + std::to_string(size);
    char oid[16];
    std::snprintf(oid, sizeof oid, "0x%08X", record.itemOid);
    return "handoff action " + std::to_string(record.action) + " oid " + oid + " date " + Time(record.date) +
           " end " + Time(record.endDate);
}

}  // namespace

ScriptAction PreparePicker(const ScriptArgs& args, std::string& error) {
    if (args.size() != 2 && args.size() != 3) {
        error = "expected FIELD up|down [COUNT]";
        return {};
    }
    std::optional<int> field = ParseInteger(args[0]);
    std::optional<int> count = args.size() == 3 ? ParseInteger(args[2]) : std::optional<int>(1);
    // The field must be 1 or more, the direction must be up or down, and the count must be from 0
    // to kMaxSteps. "picker 2 up" means field 2, up, one tap.
    if (!field || *field < 1 || (args[1] != "up" && args[1] != "down") || !count || *count < 0 ||
        *count > kMaxSteps) {
        error = "expected a field from 1, 'up' or 'down' and a count 0.." + std::to_string(kMaxSteps);
        return {};
    }
    return [field = *field, up = args[1] == "up", count = *count](ScriptContext& context) {
        return OperatePicker(context.host, field, up, count);
    };
}

ScriptAction PreparePrograms(const ScriptArgs& args, std::string& error) {
    if (!(error = Expect(0, args)).empty()) return {};
    return [](ScriptContext& context) -> std::string {
        AwaitPrograms();
        // Clearing the list afterwards means the next "programs" lists only programs started
        // later.
        for (const StartedProgram& program : StartedPrograms()) {
            context.out << "program " << pim::Utf16ToUtf8(program.devicePath) << '\n';
        }
        ClearStartedPrograms();
        return {};
    };
}

ScriptAction PrepareCards(const ScriptArgs& args, std::string& error) {
    if (!(error = Expect(0, args)).empty()) return {};
    return [](ScriptContext& context) -> std::string {
        AwaitPrograms();
        // Each card's lines are printed indented by two spaces under its "card" line.
        for (const ShownCard& card : TakeShownCards()) {
            context.out << "card " << card.program << '\n';
            std::istringstream lines(card.text);
            for (std::string line; std::getline(lines, line);) context.out << "  " << line << '\n';
        }
        return {};
    };
}

ScriptAction PrepareDismiss(const ScriptArgs& args, std::string& error) {
    if (!(error = Expect(0, args)).empty()) return {};
    return [](ScriptContext&) -> std::string {
        AwaitPrograms();
        if (!DismissCard()) return "no card is open";
        Settle();
        return {};
    };
}

namespace {

// A card for a new item is not a device window: while one is up it takes
// the subject's typing, Enter, Escape and Backspace itself.
bool CardTakesKey(const KeyChord& chord) {
    // A chord with modifiers, such as shift+Enter, still goes through normal injection.
    if (OpenCardCount() == 0 || !chord.modifiers.empty()) return false;
    return chord.key == VK_RETURN || chord.key == VK_ESCAPE || chord.key == VK_BACK;
}

std::string PressChord(const KeyChord& chord) {
    if (CardTakesKey(chord)) {
        const CardKey key = chord.key == VK_RETURN ? CardKey::Enter
                            : chord.key == VK_ESCAPE ? CardKey::Escape
                                                     : CardKey::Backspace;
        return PressCardKey(key) ? std::string() : "the newest card is not a new item's";
    }
    bool delivered = true;
    // Writing the call before && means every key-down is injected even after one fails.
    // `delivered` stays true only if all of them got through.
    for (UINT modifier : chord.modifiers) delivered = InjectKeyDown(modifier, KeyText::None) && delivered;
    delivered = InjectKeyDown(chord.key, KeyText::None) && delivered;
    // Keys are released in the reverse order they were pressed, and releases are sent even when a
    // press failed.
    InjectKeyUp(chord.key);
    for (auto modifier = chord.modifiers.rbegin(); modifier != chord.modifiers.rend(); ++modifier)
        InjectKeyUp(*modifier);
    return delivered ? std::string() : "no window takes keys";
}

}  // namespace

ScriptAction PrepareType(const ScriptArgs& args, std::string& error) {
    if (args.empty()) {
        error = "expected the text to type";
        return {};
    }
    std::string text;
    // Words are joined again with single blanks, so "type a   b" types "a b"; a quoted word keeps
    // its own blanks.
    for (const std::string& word : args) text += (text.empty() ? "" : " ") + word;
    return [text](ScriptContext&) -> std::string {
        AwaitPrograms();
        // While a card is open the text goes to the newest card, and this path does not settle.
        if (OpenCardCount() > 0) {
            return TypeIntoCard(pim::Utf8ToUtf16(text)) ? std::string() : "the newest card is not a new item's";
        }
        if (!InjectText(pim::Utf8ToUtf16(text))) return "no window takes keys";
        Settle();
        return {};
    };
}

ScriptAction PrepareKey(const ScriptArgs& args, std::string& error) {
    if (!(error = Expect(1, args)).empty()) return {};
    // Key names are resolved at load time, so an unknown name stops the load.
    std::optional<KeyChord> chord = ParseKeyChord(args[0]);
    if (!chord) {
        error = "unknown key '" + args[0] + "'";
        return {};
    }
    return [chord = *chord](ScriptContext&) -> std::string {
        AwaitPrograms();
        std::string problem = PressChord(chord);
        // The step settles before returning, even when the key was not delivered.
        Settle();
        return problem;
    };
}

ScriptAction PrepareHandoff(const ScriptArgs& args, std::string& error) {
    if (!(error = Expect(0, args)).empty()) return {};
    return [](ScriptContext& context) -> std::string {
        // Nothing waits or settles first: the record is read as it stands at this moment.
        context.out << DescribeHandoff() << '\n';
        return {};
    };
}
