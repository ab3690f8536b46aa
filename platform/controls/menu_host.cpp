// Host control of pop-up menus: queued answers, the idle callback, and what
// the host may learn about the open menu.
#include <deque>
#include <mutex>

#include "controls/menu_host_state.h"
#include "platform/window.h"

namespace controls {
namespace {

// Everything the host and the tracking loop share, behind one mutex; tracker, box and entryRects
// describe the open menu and are read only while open is true.
struct HostState {
    std::mutex mutex;
    std::deque<int> answers;
    MenuIdleHook hook;
    bool open = false;
    HWND tracker = nullptr;
    RECT box{};
    std::vector<RECT> entryRects;
    // Counts closed-to-open transitions, not PublishOpenMenu calls, so the redraws of one open
    // menu add nothing.
    UINT trackCount = 0;
    UINT lastCommand = 0;
};

// The state is created on first use and never destroyed, so it is still usable from any thread
// during process exit.
HostState& Host() {
    static auto* state = new HostState;
    return *state;
}

}  // namespace

// Answers leave in the order PushMenuAnswer queued them; an empty queue gives nullopt, not 0.
std::optional<int> TakeMenuAnswer() {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    if (host.answers.empty()) return std::nullopt;
    const int answer = host.answers.front();
    host.answers.pop_front();
    return answer;
}

MenuIdleHook CurrentMenuIdleHook() {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    return host.hook;
}

// The tracking loop calls this on every redraw; only the first call after a close bumps
// trackCount, e.g. open, scroll, close, open again gives 2.
void PublishOpenMenu(HWND tracker, RECT box, std::vector<RECT> entryRects) {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    if (!host.open) ++host.trackCount;
    host.open = true;
    host.tracker = tracker;
    host.box = box;
    host.entryRects = std::move(entryRects);
}

// Clearing tracker stops PushMenuAnswer from posting to a window that is about to go; box keeps
// its last value but readers check open first.
void PublishClosedMenu(UINT command) {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    host.open = false;
    host.tracker = nullptr;
    host.entryRects.clear();
    host.lastCommand = command;
}

}  // namespace controls

using namespace controls;

// Negative entries are dropped; 0 or a number past the last entry is still queued, and the
// tracking loop closes the menu without a choice for it.
void PushMenuAnswer(int entry) {
    if (entry < 0) return;
    HWND tracker = nullptr;
    {
        HostState& host = Host();
        std::lock_guard lock(host.mutex);
        host.answers.push_back(entry);
        // The tracker is copied under the lock and posted to after the lock is released, so the
        // post never runs with the mutex held.
        tracker = host.open ? host.tracker : nullptr;
    }
    // Wakes an open menu blocked on its queue.
    if (tracker) PostMessageW(tracker, WM_NULL, 0, 0);
}

void ClearMenuAnswers() {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    host.answers.clear();
}

int PendingMenuAnswerCount() {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    return static_cast<int>(host.answers.size());
}

void SetMenuIdleCallback(MenuIdleCallback callback, void* context) {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    host.hook = MenuIdleHook{callback, context};
}

BOOL IsMenuOpen() {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    return host.open ? TRUE : FALSE;
}

BOOL GetOpenMenuRect(RECT* rect) {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    if (!host.open || !rect) return FALSE;
    *rect = host.box;
    return TRUE;
}

// Entry numbers start at 1 and skip separators, the numbering answers use: in A, separator, B,
// entry 2 is B, stored at entryRects[1].
BOOL GetOpenMenuEntryRect(int entry, RECT* rect) {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    if (!host.open || !rect || entry < 1 || entry > static_cast<int>(host.entryRects.size())) return FALSE;
    const RECT& row = host.entryRects[entry - 1];
    if (IsRectEmpty(&row)) return FALSE;  // scrolled out of sight
    *rect = row;
    return TRUE;
}

UINT GetMenuTrackCount() {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    return host.trackCount;
}

// 0 after a menu closed without a choice.
UINT GetLastMenuCommand() {
    HostState& host = Host();
    std::lock_guard lock(host.mutex);
    return host.lastCommand;
}
