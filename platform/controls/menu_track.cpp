// TrackPopupMenuEx: the modal loop of an open menu. A hidden tracker window
// of the calling thread holds the pen capture, so every pen event reaches the
// menu first whatever lies under it; the menu itself is a screen overlay.
// Queued host answers are taken before anything else; when the queue has
// nothing to run the host's idle callback feeds input (headless scripts) or
// the thread blocks until work arrives.
#include <atomic>

#include "controls/menu_host_state.h"
#include "controls/menu_view.h"
#include "controls/screen_tracker.h"
#include "gdi/gdi_lock.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"

namespace controls {
namespace {

constexpr WCHAR kTrackerClass[] = u"PopupMenuTracker";

struct Session {
    MenuView view;
    HWND owner = nullptr;
    HWND tracker = nullptr;
    bool done = false;
    bool closing = false;  // dismissed by a pen-down outside: waits for its pen-up
    bool hasChoice = false;
    UINT_PTR chosen = 0;
};

std::atomic<bool> tracking{false};
// The open menu; touched only by the thread tracking it.
Session* openSession = nullptr;

void SetMenuOverlay(const gdi::Overlay* overlay) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    gdi::SetOverlay(gdi::OverlaySlot::Menu, overlay);
}

std::vector<RECT> AnswerableRects(const MenuView& view) {
    std::vector<RECT> rects;
    for (size_t i = 0; i < view.entries.size(); ++i)
        if (!view.entries[i].IsSeparator()) rects.push_back(view.EntryRect(static_cast<int>(i)));
    return rects;
}

// Redraws the overlay and tells the host where everything is now.
void Show(const Session& session) {
    const gdi::Overlay overlay = DrawMenu(session.view);  // no GDI lock held: it draws through the public calls
    SetMenuOverlay(&overlay);
    PublishOpenMenu(session.tracker, session.view.box, AnswerableRects(session.view));
    RequestScreenPresent();
}

void Choose(Session& session, int index) {
    session.chosen = session.view.entries[index].id;
    session.hasChoice = true;
    session.done = true;
}

void Dismiss(Session& session) { session.done = true; }

// Entry N of the host's numbering: separators are not counted.
void ApplyAnswer(Session& session, int answer) {
    int counted = 0;
    for (size_t i = 0; i < session.view.entries.size(); ++i) {
        const MenuEntry& entry = session.view.entries[i];
        if (entry.IsSeparator() || ++counted != answer) continue;
        if (entry.IsEnabled()) return Choose(session, static_cast<int>(i));
        break;
    }
    Dismiss(session);
}

void SetHot(Session& session, int index) {
    if (index >= 0 && !session.view.entries[index].IsEnabled()) index = -1;
    if (session.view.hot == index) return;
    session.view.hot = index;
    Show(session);
}

void OnPenDown(Session& session, POINT point) {
    if (!PtInRect(&session.view.box, point)) {
        // The tap that dismisses the menu goes nowhere else, its pen-up included.
        session.closing = true;
        SetMenuOverlay(nullptr);
        RequestScreenPresent();
        return;
    }
    const MenuArrow arrow = session.view.ArrowAt(point);
    if (arrow != MenuArrow::None) {
        session.view.Scroll(arrow);
        session.view.hot = -1;
        Show(session);
        return;
    }
    SetHot(session, session.view.EntryAt(point));
}

void OnPenUp(Session& session, POINT point) {
    if (session.closing) return Dismiss(session);
    const int index = session.view.EntryAt(point);
    if (index >= 0 && session.view.entries[index].IsEnabled()) return Choose(session, index);
    SetHot(session, -1);
}

POINT PenPoint(LPARAM lParam) {
    const auto bits = static_cast<std::uintptr_t>(lParam);
    return POINT{static_cast<SHORT>(LOWORD(bits)), static_cast<SHORT>(HIWORD(bits))};
}

LRESULT TrackerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Session* session = openSession;
    if (!session || session->tracker != window) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        OnPenDown(*session, PenPoint(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) && !session->closing) SetHot(*session, session->view.EntryAt(PenPoint(lParam)));
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(*session, PenPoint(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window) Dismiss(*session);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateTracker() { return CreateScreenTracker(kTrackerClass, &TrackerProc); }

// One step of the loop; false once the menu must close without a choice.
bool StillWanted(const Session& session) {
    return IsWindow(session.owner) && GetCapture() == session.tracker;
}

void RunMenuLoop(Session& session) {
    while (!session.done) {
        if (std::optional<int> answer = TakeMenuAnswer()) {
            ApplyAnswer(session, *answer);
            continue;
        }
        if (!StillWanted(session)) return Dismiss(session);
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Left for the thread's own loop.
                PostQuitMessage(static_cast<int>(message.wParam));
                return Dismiss(session);
            }
            DispatchMessageW(&message);
            continue;
        }
        const MenuIdleHook hook = CurrentMenuIdleHook();
        if (hook.callback) {
            if (!hook.callback(hook.context)) Dismiss(session);
            continue;
        }
        WaitForQueueWork(INFINITE);
    }
}

BOOL Fail(LONG error) {
    SetLastError(static_cast<DWORD>(error));
    return FALSE;
}

}  // namespace
}  // namespace controls

using namespace controls;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS /*params*/) {
    std::optional<std::vector<MenuEntry>> entries = SnapshotMenu(menu);
    if (!entries) return Fail(ERROR_INVALID_HANDLE);
    if (!IsWindow(owner)) return Fail(ERROR_INVALID_WINDOW_HANDLE);
    if (entries->empty()) return Fail(ERROR_INVALID_PARAMETER);
    bool expected = false;
    if (!tracking.compare_exchange_strong(expected, true)) return Fail(ERROR_BUSY);

    Session session;
    session.owner = owner;
    session.view = LayOutMenu(std::move(*entries), flags, x, y);
    session.tracker = CreateTracker();
    if (!session.tracker) {
        tracking.store(false);
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    openSession = &session;
    SetCapture(session.tracker);
    Show(session);
    RunMenuLoop(session);

    openSession = nullptr;
    SetMenuOverlay(nullptr);
    DestroyWindow(session.tracker);
    PublishClosedMenu(session.hasChoice ? static_cast<UINT>(session.chosen) : 0);
    RequestScreenPresent();
    tracking.store(false);

    if (flags & TPM_RETURNCMD) return session.hasChoice ? static_cast<BOOL>(session.chosen) : 0;
    if (session.hasChoice) PostMessageW(owner, WM_COMMAND, LOWORD(session.chosen), 0);
    return TRUE;
}
