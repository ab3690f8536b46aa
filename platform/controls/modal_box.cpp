// RunModalBox: the modal loop shared by the common dialogs. The boxes open on
// a thread form a stack; the innermost owns the tracker window's pen events
// and the overlay.
#include "controls/modal_box.h"


#include "controls/menu_host_state.h"
#include "controls/modal_box_draw.h"
#include "controls/modal_box_host.h"
#include "controls/screen_tracker.h"
#include "gdi/gdi_lock.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "window/modal_filter.h"

namespace controls {
namespace {

constexpr WCHAR kTrackerClass[] = u"ModalBoxTracker";
constexpr LONG kBoxFontHeight = -11;  // 8 points at 96 dpi

// One per open box; outer links to the box beneath it on the same thread.
struct Session {
    ModalBox* box = nullptr;
    HWND owner = nullptr;
    HWND tracker = nullptr;
    // 0 means none, as At never returns a widget with id 0.
    int pressed = 0;  // the widget the pen went down on
    HWND draggedField = nullptr;  // the field the pen went down on
    Session* outer = nullptr;
};

// The innermost open box of this thread.
thread_local Session* innermost = nullptr;

// The picture is drawn before the GDI lock is taken; the lock guards only the overlay swap.
void ShowSession(const Session& session) {
    const gdi::Overlay overlay = DrawModalBox(*session.box);
    {
        gdi::GdiGuard guard(gdi::GdiMutex());
        gdi::SetOverlay(gdi::OverlaySlot::Dialog, &overlay);
    }
    PublishOpenBox(session.tracker, session.box);
    RequestScreenPresent();
}

void HideOverlay() {
    gdi::GdiGuard guard(gdi::GdiMutex());
    gdi::SetOverlay(gdi::OverlaySlot::Dialog, nullptr);
}

// Each half is read as SHORT so points left of or above the origin stay negative.
POINT PenPoint(LPARAM lParam) {
    const auto bits = static_cast<std::uintptr_t>(lParam);
    return POINT{static_cast<SHORT>(LOWORD(bits)), static_cast<SHORT>(HIWORD(bits))};
}

// Only field widgets that have a window are hit; the first match wins.
const Widget* FieldAt(const ModalBox& box, POINT point) {
    for (const Widget& widget : box.widgets)
        if (widget.kind == WidgetKind::Field && widget.field && PtInRect(&widget.rect, point)) return &widget;
    return nullptr;
}

// The field is a hidden child of the tracker, so the tracker keeps the pen
// capture and hands the pen on in the field's own coordinates.
void ForwardToField(Session& session, HWND field, UINT message, WPARAM keys, POINT point) {
    RECT rect{};
    GetWindowRect(field, &rect);
    // Screen points become field coordinates: pen at (50, 40) over a field at (30, 30) arrives as
    // (20, 10).
    const LPARAM at = MAKELPARAM(static_cast<WORD>(point.x - rect.left), static_cast<WORD>(point.y - rect.top));
    SendMessageW(field, message, keys, at);
    // The field may take the capture itself; handing it back keeps RunLoop from cancelling the box
    // on lost capture.
    if (GetCapture() != session.tracker) SetCapture(session.tracker);
    ShowSession(session);
}

// The field under the pen at pen-down gets the moves and the pen-up too, even outside its
// rectangle; false leaves the event to button handling.
bool OnFieldPen(Session& session, UINT message, WPARAM keys, POINT point) {
    if (message == WM_LBUTTONDOWN) {
        const Widget* widget = FieldAt(*session.box, point);
        session.draggedField = widget ? widget->field : nullptr;
    }
    HWND field = session.draggedField;
    if (!field || !IsWindow(field)) return false;
    if (message == WM_LBUTTONUP) session.draggedField = nullptr;
    ForwardToField(session, field, message, keys, point);
    return true;
}

// A button is pressed only if the pen goes up on the widget it went down on; pressed is cleared
// either way.
void OnPenUp(Session& session, POINT point) {
    const Widget* widget = session.box->At(point);
    const int pressed = session.pressed;
    session.pressed = 0;
    if (!widget || widget->id != pressed) return;
    session.box->Press(pressed);
    if (!session.box->done) ShowSession(session);
}

LRESULT TrackerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Session* session = innermost;
    // Messages for a tracker that is not the innermost box's, such as an outer box's, get default
    // handling.
    if (!session || session->tracker != window) return DefWindowProcW(window, message, wParam, lParam);
    if ((message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP) &&
        OnFieldPen(*session, message, wParam, PenPoint(lParam)))
        return 0;
    switch (message) {
    case WM_COMMAND:
        // Only EN_CHANGE notifications reach the box; lParam is the field window.
        if (HIWORD(wParam) == EN_CHANGE) {
            session->box->FieldChanged(reinterpret_cast<HWND>(lParam));
            if (!session->box->done) ShowSession(*session);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        const Widget* widget = session->box->At(PenPoint(lParam));
        session->pressed = widget ? widget->id : 0;
        return 0;
    }
    case WM_LBUTTONUP:
        OnPenUp(*session, PenPoint(lParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateTracker() { return CreateScreenTracker(kTrackerClass, &TrackerProc); }

// Keys the box takes itself go no further; the rest reach the focused field,
// whose caret and selection are then shown. The box is modal: keys for any
// other window are dropped.
bool FilterBoxKeys(MSG& message, void* context) {
    Session& session = *static_cast<Session*>(context);
    ModalBox& box = *session.box;
    // Only key-down messages go to the box; Key consumes Escape, Return and Tab.
    const bool boxKey = message.message == WM_KEYDOWN && box.Key(static_cast<UINT>(message.wParam));
    // Messages for the tracker's children, the fields, are dispatched; all others are dropped.
    if (!boxKey && IsChild(session.tracker, message.hwnd)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (!box.done) ShowSession(session);
    // Returning true tells the filter every message was dealt with here.
    return true;
}

void RunLoop(Session& session) {
    ModalBox& box = *session.box;
    wm::ModalFilterScope keys(&FilterBoxKeys, &session);
    while (!box.done) {
        // Queued host answers come before the input checks, so a script can answer a box whose
        // owner or capture has gone.
        if (std::optional<std::string> answer = TakeDialogAnswer()) {
            box.Answer(*answer);
            if (!box.done) ShowSession(session);
            continue;
        }
        // A null owner skips the owner check; losing the capture also cancels the box.
        if ((session.owner && !IsWindow(session.owner)) || GetCapture() != session.tracker) return box.Cancel();
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The quit message is posted again so the thread's outer loop still sees it after
                // the box closes.
                PostQuitMessage(static_cast<int>(message.wParam));  // left for the thread's own loop
                return box.Cancel();
            }
            wm::RunMessage(message);
            continue;
        }
        // Boxes share the menus' idle callback; a false return cancels the box.
        const MenuIdleHook hook = CurrentMenuIdleHook();
        if (hook.callback) {
            if (!hook.callback(hook.context)) box.Cancel();
            continue;
        }
        WaitForQueueWork(INFINITE);
    }
}

}  // namespace

Widget* ModalBox::Find(int id) {
    for (Widget& widget : widgets)
        if (widget.id == id) return &widget;
    return nullptr;
}

bool ModalBox::Key(UINT key) {
    if (key == VK_ESCAPE) {
        Cancel();
        return true;
    }
    // Enter presses the default only when one is set; otherwise it is still consumed, like Tab.
    if (key == VK_RETURN && defaultId) {
        Press(defaultId);
        return true;
    }
    return key == VK_RETURN || key == VK_TAB;
}

const Widget* ModalBox::At(POINT point) const {
    // Widgets with id 0, such as the icon and label, are never hit.
    for (const Widget& widget : widgets)
        if (widget.id != 0 && PtInRect(&widget.rect, point)) return &widget;
    return nullptr;
}

void RunModalBox(ModalBox& box, HWND owner) {
    Session session;
    session.box = &box;
    session.owner = owner;
    session.tracker = CreateTracker();
    // Without a tracker the box cannot take input, so it is cancelled at once.
    if (!session.tracker) return box.Cancel();
    HWND previousCapture = GetCapture();
    HWND previousFocus = GetFocus();
    session.outer = innermost;
    // The box is made innermost before the capture goes to its tracker, so TrackerProc handles the
    // first pen events.
    innermost = &session;
    NoteBoxOpened(box.title);
    SetCapture(session.tracker);
    // Opened gets the tracker, which owns the fields as its children.
    box.Opened(session.tracker);
    ShowSession(session);
    RunLoop(session);

    innermost = session.outer;
    DestroyWindow(session.tracker);
    // Focus is restored only if the earlier window still exists.
    if (previousFocus && IsWindow(previousFocus)) SetFocus(previousFocus);
    // With an outer box still open it gets the capture and overlay back; otherwise the overlay is
    // cleared and the earlier capture restored.
    if (innermost) {
        SetCapture(innermost->tracker);
        ShowSession(*innermost);
    } else {
        HideOverlay();
        PublishOpenBox(nullptr, nullptr);
        if (previousCapture && IsWindow(previousCapture)) SetCapture(previousCapture);
        RequestScreenPresent();
    }
}

void RefreshModalBox() {
    // Redraws only the innermost box; it does nothing when no box is open on this thread.
    if (innermost) ShowSession(*innermost);
}

HFONT CreateBoxFont() {
    LOGFONTW font{};
    font.lfHeight = kBoxFontHeight;
    font.lfWeight = FW_NORMAL;
    lstrcpynW(font.lfFaceName, u"Tahoma", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// The height of one line: "Ag" in a 1000-pixel width never wraps.
int BoxLineHeight() { return WrappedTextHeight(u"Ag", 1000); }

int WrappedTextHeight(const std::u16string& text, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateBoxFont();
    int height = 13;
    if (dc && font) {
        HGDIOBJ previous = SelectObject(dc, font);
        RECT rect{0, 0, width, 0};
        // DT_CALCRECT measures without drawing and DrawTextW returns the wrapped height;
        // DT_NOPREFIX keeps & from being taken as a prefix.
        height = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                           DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, previous);
    }
    if (font) DeleteObject(font);
    if (dc) DeleteDC(dc);
    // 13 stands when no DC or font could be made.
    return height;
}

}  // namespace controls
