// Taking the next message from a thread's queue, in the platform's order:
// posted messages and pen input in arrival order, WM_QUIT, WM_PAINT, WM_TIMER.
// Paint and timer messages are made on demand from the update regions and the
// timer heap, so they never pile up.
#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/kernel.h"
#include "window/key_input.h"
#include "window/wm_internal.h"

namespace wm {

bool MessageFilter::AcceptsWindow(HWND handle) const {
    // A null filter accepts every window; kThreadMessagesOnly accepts only thread messages; any
    // other handle matches exactly, not its children.
    if (!window) return true;
    if (window == kThreadMessagesOnly) return handle == nullptr;
    return handle == window;
}

namespace {

// An input entry whose target belongs to another thread, gathered under the locks and queued after
// they are released.
struct Forward {
    QueuedMessage message;
    std::shared_ptr<Queue> queue;
};

// Fixes the target of queued pen or key input now that it is about to be
// taken: keys go to the focus, pen events to the capture or the point.
std::optional<MSG> ResolveInput(State& state, Queue& queue, QueuedMessage& entry, std::vector<Forward>& forwards,
                                bool& drop) {
    // No target drops the entry; a target on another thread forwards it unchanged, input flag
    // still set, so the other queue routes it again.
    const bool key = IsKeyMessage(entry.msg.message);
    Window* target = key ? RouteKeyLocked(state) : RouteInputLocked(state, entry.msg.pt);
    if (!target) {
        drop = true;
        return std::nullopt;
    }
    if (target->queue.get() != &queue) {
        forwards.push_back(Forward{entry, target->queue});
        drop = true;
        return std::nullopt;
    }
    POINT origin = ClientOriginOnScreen(state, target);
    MSG msg = entry.msg;
    msg.hwnd = target->handle;
    if (key) return msg;
    // Pen lParam holds client coordinates: screen point (100,50) with client origin (10,20) gives
    // (90,30), each packed as 16 bits. Key messages keep their lParam.
    msg.lParam = MAKELPARAM(static_cast<WORD>(msg.pt.x - origin.x), static_cast<WORD>(msg.pt.y - origin.y));
    return msg;
}

bool TakePosted(Queue& queue, const MessageFilter& filter, bool remove, MSG* out) {
    State& state = GetState();
    std::vector<Forward> forwards;
    bool found = false;
    {
        // State mutex before queue mutex, the same order as InjectKeyboard. Input entries are
        // routed as they are reached, before the filter is checked, so dropped and forwarded
        // entries leave the queue even during a peek or a filtered get.
        std::lock_guard stateLock(state.mutex);
        std::lock_guard queueLock(queue.mutex);
        for (auto entry = queue.posted.begin(); entry != queue.posted.end();) {
            std::optional<MSG> msg = entry->msg;
            if (entry->input) {
                bool drop = false;
                msg = ResolveInput(state, queue, *entry, forwards, drop);
                if (drop) {
                    entry = queue.posted.erase(entry);
                    continue;
                }
            }
            if (filter.InRange(msg->message) && filter.AcceptsWindow(msg->hwnd)) {
                *out = *msg;
                // Read before the erase, which invalidates entry.
                const bool keyInput = entry->input && IsKeyMessage(msg->message);
                if (remove) queue.posted.erase(entry);
                // The taken key state changes only when key input is actually removed.
                if (remove && keyInput) NoteKeyTaken(*msg);
                found = true;
                break;
            }
            ++entry;
        }
    }
    for (Forward& forward : forwards) {
        {
            std::lock_guard lock(forward.queue->mutex);
            // A queue that retired meanwhile loses the message.
            if (!forward.queue->alive) continue;
            forward.queue->posted.push_back(forward.message);
        }
        Wake(*forward.queue);
    }
    return found;
}

bool TakeQuit(Queue& queue, const MessageFilter& filter, bool remove, MSG* out) {
    // Checked before locking; a filter that excludes WM_QUIT never clears the flag.
    if (!filter.InRange(WM_QUIT)) return false;
    std::lock_guard lock(queue.mutex);
    if (!queue.quitPosted) return false;
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), LastPenPosition()};
    if (remove) queue.quitPosted = false;
    return true;
}

// Bottom of the z-order first and parents before children, so what lies on
// top is painted last.
HWND FindInvalid(State& state, const std::vector<HWND>& windows, Queue& queue, const MessageFilter& filter) {
    // A window with an update region is returned before its children are searched; windows of
    // other queues are skipped but their children are still searched.
    for (auto handle = windows.rbegin(); handle != windows.rend(); ++handle) {
        Window* window = Resolve(state, *handle);
        if (!window) continue;
        if (window->queue.get() == &queue && !window->update.Empty() && filter.AcceptsWindow(window->handle))
            return window->handle;
        if (HWND child = FindInvalid(state, window->children, queue, filter)) return child;
    }
    return nullptr;
}

bool TakePaint(Queue& queue, const MessageFilter& filter, MSG* out) {
    // The atomic count skips the tree walk without the state mutex. There is no remove: WM_PAINT
    // keeps being made for a window until its update region is empty.
    if (!filter.InRange(WM_PAINT) || queue.invalidWindows.load() <= 0) return false;
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    HWND window = FindInvalid(state, state.topLevel, queue, filter);
    if (!window) return false;
    *out = MSG{window, WM_PAINT, 0, 0, GetTickCount(), LastPenPosition()};
    return true;
}

bool TakeTimer(Queue& queue, const MessageFilter& filter, bool remove, ULONGLONG horizon, MSG* out) {
    if (!filter.InRange(WM_TIMER)) return false;
    ULONGLONG now = ClockNowMilliseconds();
    std::lock_guard lock(queue.mutex);
    // The due limit is min(now, horizon), now is passed separately, and only timers of windows the
    // filter accepts qualify. lParam carries the procedure that DispatchMessageW checks.
    auto timer = queue.timers.TakeDue(std::min(now, horizon), now, remove,
                                      [&](const Timer& t) { return filter.AcceptsWindow(t.window); });
    if (!timer) return false;
    *out = MSG{timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure), GetTickCount(),
               LastPenPosition()};
    return true;
}

}  // namespace

bool TakeMessage(Queue& queue, const MessageFilter& filter, bool remove, ULONGLONG timerHorizon, MSG* out) {
    // Sends run on every take, peeks included, before any other source. The chain then sets
    // priority: a later source is consulted only when every earlier one has nothing.
    RunIncomingSends(queue);
    return TakePosted(queue, filter, remove, out) || TakeQuit(queue, filter, remove, out) ||
           TakePaint(queue, filter, out) || TakeTimer(queue, filter, remove, timerHorizon, out);
}

bool QueueHasWork(Queue& queue) {
    // Ignores any filter; timers count only when already due.
    if (queue.invalidWindows.load() > 0) return true;
    std::lock_guard lock(queue.mutex);
    if (!queue.posted.empty() || !queue.sent.empty() || queue.quitPosted) return true;
    auto due = queue.timers.NextDue();
    return due && *due <= ClockNowMilliseconds();
}

std::uint64_t WakeSequence(Queue& queue) {
    std::lock_guard lock(queue.mutex);
    return queue.wakeSequence;
}

// Returns on a wake or on the deadline without saying which, so callers look for work again.
void BlockUntilWoken(Queue& queue, std::uint64_t seen, DWORD realTimeoutMs) {
    using Clock = std::chrono::steady_clock;
    EnsureClockWatcher();
    auto deadline = Clock::time_point::max();
    if (realTimeoutMs != INFINITE) deadline = Clock::now() + std::chrono::milliseconds(realTimeoutMs);
    std::unique_lock lock(queue.mutex);
    // On the real clock the next timer bounds the wait; on the virtual clock
    // the clock watcher wakes the queue when the clock moves.
    if (GetClockMode() == ClockMode::Real) {
        auto due = queue.timers.NextDue();
        ULONGLONG now = ClockNowMilliseconds();
        if (due && *due > now) deadline = std::min(deadline, Clock::now() + std::chrono::milliseconds(*due - now));
    }
    auto woken = [&] { return queue.wakeSequence != seen; };
    // INFINITE and no due timer leave no deadline.
    if (deadline == Clock::time_point::max())
        queue.wake.wait(lock, woken);
    else
        queue.wake.wait_until(lock, deadline, woken);
}

}  // namespace wm
