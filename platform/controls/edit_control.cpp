// The edit control's window procedure: the selection, keys, characters, the
// pen, the clipboard and the notifications to the parent. Every change of
// the text goes through ReplaceSelection or SetText, which keep the caret on
// a stop, scroll it into view, repaint and send EN_CHANGE.
#include "controls/edit_control.h"

#include <mutex>

#include "controls/control_look.h"
#include "controls/edit_state.h"
#include "controls/edit_text.h"
#include "controls/edit_view.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace controls {
namespace {

// The limit EM_LIMITTEXT sets when it is given 0.
constexpr size_t kLargestLimit = 0x7FFFFFFE;

// The device's clipboard, shared by every edit of the process.
struct Clipboard {
    // Guards the text, because edits on different threads can copy and paste at the same time.
    std::mutex mutex;
    std::u16string text;
};

Clipboard& DeviceClipboard() {
    // Allocated once and never freed, so it stays usable during static destruction.
    static Clipboard* clipboard = new Clipboard;
    return *clipboard;
}

// The edit's own data lives at the shared data offset of the extra bytes.
EditState* StateOf(HWND edit) { return reinterpret_cast<EditState*>(GetWindowLongPtrW(edit, kDataOffset)); }
DWORD StyleOf(HWND edit) { return static_cast<DWORD>(GetWindowLongW(edit, GWL_STYLE)); }
bool Has(HWND edit, DWORD style) { return (StyleOf(edit) & style) != 0; }

// Only scrolls and repaints; callers send EN_CHANGE themselves, and only when the text really
// changed.
void Changed(HWND edit, EditState& state, const std::u16string& text) {
    ScrollToCaret(edit, state, text);
    InvalidateRect(edit, nullptr, TRUE);
}

void MoveCaret(HWND edit, EditState& state, size_t caret, bool extend) {
    const std::u16string text = ControlText(edit);
    // The position goes through SnapToStop; without `extend` the anchor follows the caret and the
    // selection collapses.
    state.caret = SnapToStop(text, caret);
    if (!extend) state.anchor = state.caret;
    Changed(edit, state, text);
}

void StoreText(HWND edit, const std::u16string& text) {
    // Goes straight to the default procedure and so bypasses SetText: the selection is kept and no
    // EN_CHANGE is sent.
    DefWindowProcW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

enum class Source { User, Program };

// Replaces the selection with `insert` as far as the rules allow; false
// (with a beep for the user) when nothing could change.
bool ReplaceSelection(HWND edit, EditState& state, std::u16string insert, Source source) {
    // Program replacements through EM_REPLACESEL skip the read-only and digits-only checks.
    if (source == Source::User && Has(edit, ES_READONLY)) return MessageBeep(MB_OK), false;
    insert = DropLoneSurrogates(insert);
    if (!Has(edit, ES_MULTILINE)) insert = FirstLine(insert);
    if (source == Source::User && Has(edit, ES_NUMBER) && !AllDigits(insert)) return MessageBeep(MB_OK), false;
    std::u16string text = ControlText(edit);
    // The selection is clamped to the current text, so a stale selection cannot index past its
    // end.
    const size_t start = std::min(state.Start(), text.size());
    const size_t end = std::min(state.End(), text.size());
    const size_t kept = text.size() - (end - start);
    // `kept` counts the units outside the selection: with 10 units, selection 2 to 5 and a limit
    // of 8, kept is 7 and FitToRoom gets room for 1.
    const std::u16string fitted = FitToRoom(insert, kept >= state.limit ? 0 : state.limit - kept);
    // EN_MAXTEXT goes out whenever the insert was cut, even if part of it still goes in.
    if (fitted.size() < insert.size()) NotifyParent(edit, EN_MAXTEXT);
    // With nothing left to insert and nothing selected there is no change; the beep comes only
    // when the whole insert was cut away.
    if (fitted.empty() && start == end) {
        if (!insert.empty()) MessageBeep(MB_OK);
        return false;
    }
    text.replace(start, end - start, fitted);
    // Applies only when neither ES_MULTILINE nor ES_AUTOHSCROLL is set: text wider than the text
    // area is refused and the stored text stays as it was.
    if (!Has(edit, ES_MULTILINE | ES_AUTOHSCROLL) && LineWidth(edit, text, 0) > TextAreaWidth(edit, state)) {
        MessageBeep(MB_OK);
        return false;
    }
    StoreText(edit, text);
    // The caret lands just after the inserted text, with no selection.
    state.anchor = state.caret = start + fitted.size();
    Changed(edit, state, text);
    NotifyParent(edit, EN_CHANGE);
    return true;
}

std::u16string SelectedText(HWND edit, const EditState& state) {
    const std::u16string text = ControlText(edit);
    const size_t start = std::min(state.Start(), text.size());
    return text.substr(start, std::min(state.End(), text.size()) - start);
}

void Copy(HWND edit, const EditState& state) {
    if (!state.HasSelection()) return;
    std::lock_guard lock(DeviceClipboard().mutex);
    DeviceClipboard().text = SelectedText(edit, state);
}

void Cut(HWND edit, EditState& state) {
    if (!state.HasSelection()) return;
    // On a read-only edit, Cut only copies.
    if (Has(edit, ES_READONLY)) return Copy(edit, state);
    Copy(edit, state);
    ReplaceSelection(edit, state, u"", Source::User);
}

void Paste(HWND edit, EditState& state) {
    std::u16string text;
    {
        std::lock_guard lock(DeviceClipboard().mutex);
        // The text is copied under the lock, and the replace runs after the lock is released.
        text = DeviceClipboard().text;
    }
    if (!text.empty()) ReplaceSelection(edit, state, text, Source::User);
}

// Backspace and Delete: the selection, else the character before / after.
void DeleteCharacter(HWND edit, EditState& state, bool forward) {
    if (Has(edit, ES_READONLY)) return static_cast<void>(MessageBeep(MB_OK));
    if (!state.HasSelection()) {
        const std::u16string text = ControlText(edit);
        // When the caret is at the relevant end of the text, `other` equals the caret and nothing
        // is deleted.
        const size_t other = forward ? NextStop(text, state.caret) : PreviousStop(text, state.caret);
        if (other == state.caret) return;
        // Selecting the neighbouring character lets ReplaceSelection delete it through the usual
        // rules.
        state.anchor = other;
    }
    ReplaceSelection(edit, state, u"", Source::User);
}

// Up and Down: the same column of the line above / below, as far as it goes.
size_t VerticalTarget(const std::u16string& text, size_t caret, bool down) {
    const size_t start = LineStart(text, caret);
    const size_t column = caret - start;
    size_t target;
    if (down) {
        const size_t end = LineEnd(text, caret);
        // Down from the last line goes to the end of the text.
        if (end >= text.size()) return text.size();
        target = NextStop(text, end);
    } else {
        // Up from the first line goes to the start.
        if (start == 0) return 0;
        target = LineStart(text, PreviousStop(text, start));
    }
    // The column is counted in code units and capped at the target line's end: column 5 moved onto
    // a line of 3 units lands at its end.
    return SnapToStop(text, std::min(target + column, LineEnd(text, target)));
}

void OnKeyDown(HWND edit, EditState& state, WPARAM key) {
    // GetKeyState is negative while a key is held.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const std::u16string text = ControlText(edit);
    const bool multiLine = Has(edit, ES_MULTILINE);
    switch (key) {
    case VK_LEFT:
        // Left without Shift collapses a selection to its start instead of moving.
        if (!shift && state.HasSelection()) return MoveCaret(edit, state, state.Start(), false);
        return MoveCaret(edit, state, PreviousStop(text, state.caret), shift);
    case VK_RIGHT:
        if (!shift && state.HasSelection()) return MoveCaret(edit, state, state.End(), false);
        return MoveCaret(edit, state, NextStop(text, state.caret), shift);
    case VK_HOME:
        return MoveCaret(edit, state, multiLine && !control ? LineStart(text, state.caret) : 0, shift);
    case VK_END:
        return MoveCaret(edit, state, multiLine && !control ? LineEnd(text, state.caret) : text.size(), shift);
    case VK_UP:
    case VK_DOWN:
        // Single-line edits ignore Up and Down.
        if (multiLine) MoveCaret(edit, state, VerticalTarget(text, state.caret, key == VK_DOWN), shift);
        return;
    case VK_DELETE:
        // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes.
        if (shift) return Cut(edit, state);
        return DeleteCharacter(edit, state, true);
    case VK_INSERT:
        if (control) return Copy(edit, state);
        if (shift) return Paste(edit, state);
        return;
    default: return;
    }
}

constexpr WCHAR kCtrlA = 0x01;
constexpr WCHAR kCtrlC = 0x03;
constexpr WCHAR kBackspace = 0x08;
constexpr WCHAR kCtrlV = 0x16;
constexpr WCHAR kCtrlX = 0x18;

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void OnChar(HWND edit, EditState& state, WCHAR character) {
    const WCHAR high = state.pendingHigh;
    // A pending high surrogate only lasts until the next character: only a low surrogate right
    // after it completes the pair, and anything else discards it.
    state.pendingHigh = 0;
    if (IsHighSurrogate(character)) {
        state.pendingHigh = character;
        return;
    }
    if (IsLowSurrogate(character)) {
        // A low surrogate with no high surrogate before it is dropped.
        if (high) ReplaceSelection(edit, state, std::u16string{high, character}, Source::User);
        return;
    }
    switch (character) {
    case kBackspace: return DeleteCharacter(edit, state, false);
    case kCtrlC: return Copy(edit, state);
    case kCtrlV: return Paste(edit, state);
    case kCtrlX: return Cut(edit, state);
    // Select all: the anchor goes to 0 and the caret to the end.
    case kCtrlA: state.anchor = 0; return MoveCaret(edit, state, ControlText(edit).size(), true);
    case u'\r':
        // Enter inserts CR LF only in a multiline edit; a single-line edit drops it.
        if (Has(edit, ES_MULTILINE)) ReplaceSelection(edit, state, u"\r\n", Source::User);
        return;
    case u'\t':
        if (Has(edit, ES_MULTILINE)) ReplaceSelection(edit, state, u"\t", Source::User);
        return;
    default:
        // Other control characters and DEL are ignored.
        if (character < 0x20 || character == 0x7F) return;
        ReplaceSelection(edit, state, std::u16string(1, character), Source::User);
    }
}

POINT PenPoint(LPARAM lParam) {
    const auto bits = static_cast<std::uintptr_t>(lParam);
    // The SHORT casts keep negative coordinates, which a captured drag reports above or left of
    // the window.
    return POINT{static_cast<SHORT>(LOWORD(bits)), static_cast<SHORT>(HIWORD(bits))};
}

void OnPenDown(HWND edit, EditState& state, LPARAM lParam) {
    if (GetFocus() != edit) SetFocus(edit);
    // Capture keeps move messages coming while the stylus is outside the edit.
    SetCapture(edit);
    state.dragging = true;
    const size_t at = EditPositionAt(edit, state, ControlText(edit), PenPoint(lParam));
    MoveCaret(edit, state, at, GetKeyState(VK_SHIFT) < 0);
}

void OnPenMove(HWND edit, EditState& state, WPARAM keys, LPARAM lParam) {
    if (!state.dragging || !(keys & MK_LBUTTON)) return;
    const size_t at = EditPositionAt(edit, state, ControlText(edit), PenPoint(lParam));
    // The caret only moves, and the edit only repaints, when the position changes.
    if (at != state.caret) MoveCaret(edit, state, at, true);
}

// EM_SETSEL: -1 as the anchor drops the selection, -1 (or past the end) as
// the caret means the end.
void SetSelection(HWND edit, EditState& state, WPARAM anchor, LPARAM caret) {
    const std::u16string text = ControlText(edit);
    // -1 as the anchor keeps the caret where it is and collapses the selection there.
    if (static_cast<LONG_PTR>(anchor) == -1) return MoveCaret(edit, state, state.caret, false);
    // LPARAM is signed, so any negative caret selects to the end.
    const size_t to = caret < 0 ? text.size() : static_cast<size_t>(caret);
    state.anchor = SnapToStop(text, static_cast<size_t>(anchor));
    MoveCaret(edit, state, to, true);
}

LRESULT GetSelection(const EditState& state, WPARAM startOut, LPARAM endOut) {
    // The DWORD outputs carry the full positions, while the packed return value caps each at
    // 0xFFFF: a start of 70000 returns as 0xFFFF.
    if (auto* start = reinterpret_cast<DWORD*>(startOut)) *start = static_cast<DWORD>(state.Start());
    if (auto* end = reinterpret_cast<DWORD*>(endOut)) *end = static_cast<DWORD>(state.End());
    const auto cap = [](size_t value) { return static_cast<WORD>(std::min<size_t>(value, 0xFFFF)); };
    return MAKELPARAM(cap(state.Start()), cap(state.End()));
}

LRESULT DialogCode(HWND edit) {
    const LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Multiline edits also claim all keys, Enter and Tab among them.
    return Has(edit, ES_MULTILINE) ? code | DLGC_WANTALLKEYS : code;
}

void OnCreate(HWND edit) {
    auto* state = new EditState;
    SetWindowLongPtrW(edit, kDataOffset, reinterpret_cast<LONG_PTR>(state));
    // The frame is drawn inside the window, with the text, not as a border.
    if (Has(edit, WS_BORDER)) {
        state->framed = true;
        // WS_BORDER is cleared after `framed` records it.
        SetWindowLongW(edit, GWL_STYLE, static_cast<LONG_PTR>(StyleOf(edit) & ~WS_BORDER));
    }
    // Text from creation loses its lone surrogates and the caret starts at 0; creation sends no
    // EN_CHANGE.
    const std::u16string text = DropLoneSurrogates(ControlText(edit));
    StoreText(edit, text);
    state->anchor = state->caret = 0;
}

void SetText(HWND edit, EditState& state, LPCWSTR newText) {
    // A null text becomes empty.
    const std::u16string text = DropLoneSurrogates(newText ? newText : u"");
    StoreText(edit, text);
    // New text resets the selection, both scroll positions and any half-typed surrogate pair.
    state.anchor = state.caret = 0;
    state.scrollX = 0;
    state.firstLine = 0;
    state.pendingHigh = 0;
    Changed(edit, state, text);
    NotifyParent(edit, EN_CHANGE);
}

void PrintClient(HWND edit, const EditState& state, HDC dc) {
    if (!dc) return;
    // SaveDC and RestoreDC give the caller's DC back with its own font.
    const int saved = SaveDC(dc);
    if (HFONT font = ControlFont(edit)) SelectObject(dc, font);
    DrawEdit(edit, dc, state, ControlText(edit));
    RestoreDC(dc, saved);
}

LRESULT EditMessage(HWND edit, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: SetText(edit, state, reinterpret_cast<LPCWSTR>(lParam)); return TRUE;
    case WM_KEYDOWN: OnKeyDown(edit, state, wParam); return 0;
    case WM_CHAR: OnChar(edit, state, static_cast<WCHAR>(wParam)); return 0;
    case WM_LBUTTONDOWN: OnPenDown(edit, state, lParam); return 0;
    case WM_MOUSEMOVE: OnPenMove(edit, state, wParam, lParam); return 0;
    case WM_LBUTTONUP:
        state.dragging = false;
        if (GetCapture() == edit) ReleaseCapture();
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(edit, nullptr, TRUE);
        NotifyParent(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state.pendingHigh = 0;
        InvalidateRect(edit, nullptr, TRUE);
        NotifyParent(edit, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: return DialogCode(edit);
    case WM_CUT: Cut(edit, state); return 0;
    case WM_COPY: Copy(edit, state); return 0;
    case WM_PASTE: Paste(edit, state); return 0;
    case WM_CLEAR:
        if (state.HasSelection()) ReplaceSelection(edit, state, u"", Source::User);
        return 0;
    case EM_GETSEL: return GetSelection(state, wParam, lParam);
    case EM_SETSEL: SetSelection(edit, state, wParam, lParam); return 0;
    case EM_REPLACESEL:
        ReplaceSelection(edit, state, reinterpret_cast<LPCWSTR>(lParam) ? reinterpret_cast<LPCWSTR>(lParam) : u"",
                         Source::Program);
        return 0;
    // 0 means the largest limit.
    case EM_LIMITTEXT: state.limit = wParam == 0 ? kLargestLimit : static_cast<size_t>(wParam); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state.limit);
    case EM_SETREADONLY: {
        // Only the ES_READONLY bit changes; the repaint shows the new state.
        const DWORD style = wParam ? StyleOf(edit) | ES_READONLY : StyleOf(edit) & ~ES_READONLY;
        SetWindowLongW(edit, GWL_STYLE, static_cast<LONG_PTR>(style));
        InvalidateRect(edit, nullptr, TRUE);
        return TRUE;
    }
    case WM_PRINTCLIENT: PrintClient(edit, state, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_PAINT: {
        ControlPaint paint(edit);
        if (paint.dc()) DrawEdit(edit, paint.dc(), state, ControlText(edit));
        return 0;
    }
    default: return DefWindowProcW(edit, message, wParam, lParam);
    }
}

LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        OnCreate(edit);
        return 0;
    }
    EditState* state = StateOf(edit);
    if (message == WM_NCDESTROY) {
        // The state is deleted and its slot cleared, so later messages go to the default
        // procedure.
        delete state;
        SetWindowLongPtrW(edit, kDataOffset, 0);
        return DefWindowProcW(edit, message, wParam, lParam);
    }
    if (!state) return DefWindowProcW(edit, message, wParam, lParam);
    // WM_SETTEXT is the edit's own: it resets the selection and notifies.
    LRESULT result = 0;
    // WM_SETTEXT skips the common handler so it reaches SetText, which stores the text, resets the
    // selection and notifies.
    if (message != WM_SETTEXT && HandleCommonMessage(edit, message, wParam, lParam, result)) return result;
    return EditMessage(edit, *state, message, wParam, lParam);
}

}  // namespace

bool EnsureEditClass() {
    // The static is initialised once, so a failed registration is not retried.
    static const bool registered = RegisterControlClass(WC_EDIT, &EditProc);
    return registered;
}

}  // namespace controls
