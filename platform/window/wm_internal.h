// Internal calls shared by the window manager's units.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "platform/window_host.h"
#include "window/message_queue.h"
#include "window/wm_state.h"

namespace wm {

// What a queue call accepts: a window (null any, (HWND)-1 thread messages
// only) and a message range (0, 0: all).
struct MessageFilter {
    HWND window = nullptr;
    UINT min = 0;
    UINT max = 0;

    bool InRange(UINT message) const { return (min == 0 && max == 0) || (message >= min && message <= max); }
    bool AcceptsWindow(HWND handle) const;
};

inline const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

// Runs the messages other threads sent to this queue.
void RunIncomingSends(Queue& queue);
// Takes (or, without `remove`, copies) the next message by the queue's
// priority: posted and input, quit, paint, timer. Timers count as due only up
// to `timerHorizon`. Runs incoming sends first.
bool TakeMessage(Queue& queue, const MessageFilter& filter, bool remove, ULONGLONG timerHorizon, MSG* out);
// Something to run now, by the same rules with no filter.
bool QueueHasWork(Queue& queue);
// Blocks until the queue's wake sequence moves past `seen` or the real
// deadline passes (INFINITE: none); real-clock timers bound the wait.
void BlockUntilWoken(Queue& queue, std::uint64_t seen, DWORD realTimeoutMs);
std::uint64_t WakeSequence(Queue& queue);

// Sends WM_PAINT to a window with a non-empty update region and validates it
// afterwards when the handler left the region untouched.
void DeliverPaint(HWND window);
void ValidateIfUntouched(HWND window, std::uint64_t stampBefore);

// Frees every window of a thread that is ending, without messages.
void FreeThreadWindows(Queue& queue);
// Unlinks and frees a window and its descendants, killing their timers and
// dropping their queued messages (mutex held).
void FreeSubtreeLocked(State& state, HWND root);

// Posts to the window's queue (mutex held).
void PostLocked(State& state, Window* window, UINT message, WPARAM wParam, LPARAM lParam);
// A same-thread window gets the message sent; another thread's gets it posted,
// so a notification never blocks on a thread that is not pumping.
void SendOrPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Pen input target for a screen point: the capture, else the window under it;
// null when that window or an ancestor is disabled (mutex held).
Window* RouteInputLocked(State& state, POINT screenPoint);
POINT LastPenPosition();

// Host hooks.
void MarkPresentPending();
void PresentIfPending();
void EnsureClockWatcher();

}  // namespace wm
