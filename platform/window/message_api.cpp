// The queue calls: getting, peeking, dispatching, sending and posting.
#include <limits>

#include "platform/kernel.h"
#include "window/wm_internal.h"

namespace {

// Incremented by SendScope around each procedure RunIncomingSends calls; nested sends stack, and
// InSendMessage reads it.
thread_local int sendDepth = 0;  // > 0 while running a message sent by another thread
// The last message GetMessageW or PeekMessageW returned on this thread, even from a peek that left
// it queued; source of GetMessageTime and GetMessagePos.
thread_local MSG lastTaken{};

struct SendScope {
    SendScope() { ++sendDepth; }
    ~SendScope() { --sendDepth; }
};

bool ValidFilterWindow(HWND window) {
    // Null and kThreadMessagesOnly are filters, not windows, so they need no lookup.
    if (!window || window == wm::kThreadMessagesOnly) return true;
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return wm::ResolveOrFail(state, window) != nullptr;
}

LRESULT CallProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure falls back to DefWindowProcW. Every call marks a present as pending, which
    // GetMessageW performs before it blocks.
    LRESULT result = procedure ? procedure(window, message, wParam, lParam)
                               : DefWindowProcW(window, message, wParam, lParam);
    wm::MarkPresentPending();
    return result;
}

// Blocks the caller until the target thread replies. The shared_ptr keeps the sender's queue alive
// for ReplySent.
LRESULT SendAcrossThreads(const std::shared_ptr<wm::Queue>& target, HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    auto self = wm::CurrentQueueShared();
    auto sent = std::make_shared<wm::SentMessage>();
    *sent = wm::SentMessage{window, message, wParam, lParam, 0, false, self};
    {
        std::lock_guard lock(target->mutex);
        // A retired target is never waited on: the send returns 0 at once.
        if (!target->alive) return 0;
        target->sent.push_back(sent);
    }
    wm::Wake(*target);
    // Run what is sent to us meanwhile, or two threads sending to each other
    // would wait forever.
    for (;;) {
        wm::RunIncomingSends(*self);
        std::unique_lock lock(self->mutex);
        // Wakes on the reply or on a send to this thread; ReplySent sets done under this queue's
        // mutex before waking it, so the reply is never missed.
        self->wake.wait(lock, [&] { return sent->done || !self->sent.empty(); });
        if (sent->done) return sent->result;
    }
}

}  // namespace

namespace wm {

// Each send is popped under the queue mutex, which is released before the procedure runs, so the
// procedure may send or post again. A window that no longer resolves, or belongs to another
// thread, is not called; every popped send is still answered, with 0 in that case.
void RunIncomingSends(Queue& queue) {
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.sent.empty()) return;
            sent = queue.sent.front();
            queue.sent.pop_front();
        }
        WNDPROC procedure = nullptr;
        bool live = false;
        {
            State& state = GetState();
            std::lock_guard lock(state.mutex);
            Window* window = Resolve(state, sent->window);
            live = window && OnCallingThread(window);
            if (live) procedure = window->procedure;
        }
        LRESULT result = 0;
        if (live) {
            SendScope scope;
            result = CallProcedure(procedure, sent->window, sent->message, sent->wParam, sent->lParam);
        }
        ReplySent(sent, result);
    }
}

// The caller holds the state mutex; the queue mutex is taken inside it, and the hook runs after it
// is released.
void PostLocked(State&, Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    Queue& queue = *window->queue;
    {
        std::lock_guard lock(queue.mutex);
        queue.posted.push_back(QueuedMessage{
            MSG{window->handle, message, wParam, lParam, GetTickCount(), LastPenPosition()}, false});
        WakeLocked(queue);
    }
    CallWakeHook(queue.threadId);
}

// A window on the calling thread is sent to synchronously once the state mutex is released, since
// SendMessageW takes it again; a window on another thread gets a post and the caller does not
// wait. A missing window drops the message.
void SendOrPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool here = false;
    {
        State& state = GetState();
        std::lock_guard lock(state.mutex);
        Window* target = Resolve(state, window);
        if (!target) return;
        here = OnCallingThread(target);
        if (!here) PostLocked(state, target, message, wParam, lParam);
    }
    if (here) SendMessageW(window, message, wParam, lParam);
}

}  // namespace wm

// Returns -1 for a null message or a filter window that does not resolve, 0 for WM_QUIT, 1
// otherwise.
BOOL GetMessageW(MSG* message, HWND window, UINT min, UINT max) {
    if (!message || !ValidFilterWindow(window)) return -1;
    wm::Queue& queue = wm::CurrentQueue();
    wm::MessageFilter filter{window, min, max};
    for (;;) {
        // Read before looking for work, so a message that arrives after TakeMessage fails moves
        // the sequence and BlockUntilWoken returns at once.
        std::uint64_t seen = wm::WakeSequence(queue);
        if (wm::TakeMessage(queue, filter, true, std::numeric_limits<ULONGLONG>::max(), message)) {
            lastTaken = *message;
            return message->message == WM_QUIT ? 0 : 1;
        }
        wm::PresentIfPending();
        wm::BlockUntilWoken(queue, seen, INFINITE);
    }
}

BOOL PeekMessageW(MSG* message, HWND window, UINT min, UINT max, UINT flags) {
    if (!message || !ValidFilterWindow(window)) return FALSE;
    wm::MessageFilter filter{window, min, max};
    bool remove = (flags & PM_REMOVE) != 0;
    // Without PM_REMOVE the message stays queued; incoming sends still run inside TakeMessage.
    if (!wm::TakeMessage(wm::CurrentQueue(), filter, remove, std::numeric_limits<ULONGLONG>::max(), message))
        return FALSE;
    lastTaken = *message;
    return TRUE;
}


LRESULT DispatchMessageW(const MSG* message) {
    if (!message) return 0;
    // A timer with a procedure is delivered to that procedure, not the window's, and only while
    // the thread's timer set still holds this window, id and procedure; the last argument is the
    // current tick count.
    if (message->message == WM_TIMER && message->lParam) {
        // Only a live timer's own procedure is called: lParam could be anything.
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        wm::Queue& queue = wm::CurrentQueue();
        {
            std::lock_guard lock(queue.mutex);
            if (!queue.timers.Exists(message->hwnd, message->wParam, procedure)) return 0;
        }
        procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        wm::MarkPresentPending();
        return 0;
    }
    // Thread messages have no window procedure to call.
    if (!message->hwnd) return 0;
    WNDPROC procedure;
    std::uint64_t stamp;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, message->hwnd);
        if (!window) return 0;
        // Another thread's window is refused with ERROR_ACCESS_DENIED rather than forwarded.
        if (!wm::OnCallingThread(window)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        procedure = window->procedure;
        // Read before the call and passed to ValidateIfUntouched after a WM_PAINT, so that call
        // can tell whether updateStamp moved while the procedure ran.
        stamp = window->updateStamp;
    }
    LRESULT result = CallProcedure(procedure, message->hwnd, message->message, message->wParam, message->lParam);
    if (message->message == WM_PAINT) wm::ValidateIfUntouched(message->hwnd, stamp);
    return result;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = nullptr;
    std::shared_ptr<wm::Queue> target;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* found = wm::ResolveOrFail(state, window);
        if (!found) return 0;
        // The state mutex is released before either call, so the procedure may use the window
        // functions itself.
        if (wm::OnCallingThread(found))
            procedure = found->procedure;
        else
            target = found->queue;
    }
    if (target) return SendAcrossThreads(target, window, message, wParam, lParam);
    return CallProcedure(procedure, window, message, wParam, lParam);
}

BOOL InSendMessage() { return sendDepth > 0 ? TRUE : FALSE; }

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    wm::State& state = wm::GetState();
    // A null window posts a thread message to the calling thread.
    if (!window) return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    std::lock_guard lock(state.mutex);
    // Broadcast reaches top-level windows that still resolve, not their children, and returns TRUE
    // even when none do.
    if (window == HWND_BROADCAST) {
        for (HWND handle : state.topLevel)
            if (wm::Window* target = wm::Resolve(state, handle)) wm::PostLocked(state, target, message, wParam, lParam);
        return TRUE;
    }
    wm::Window* target = wm::ResolveOrFail(state, window);
    if (!target) return FALSE;
    wm::PostLocked(state, target, message, wParam, lParam);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<wm::Queue> queue =
        threadId == GetCurrentThreadId() ? wm::CurrentQueueShared() : wm::FindQueue(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    {
        std::lock_guard lock(queue->mutex);
        // A retired queue can still be held through a shared_ptr; alive is checked under its
        // mutex.
        if (!queue->alive) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        queue->posted.push_back(
            wm::QueuedMessage{MSG{nullptr, message, wParam, lParam, GetTickCount(), wm::LastPenPosition()}, false});
        wm::WakeLocked(*queue);
    }
    wm::CallWakeHook(queue->threadId);
    return TRUE;
}

// Only a flag is set, so TakeQuit makes WM_QUIT after every posted message; a second call keeps
// only the latest exit code.
void PostQuitMessage(int exitCode) {
    wm::Queue& queue = wm::CurrentQueue();
    {
        std::lock_guard lock(queue.mutex);
        queue.quitPosted = true;
        queue.quitCode = exitCode;
        wm::WakeLocked(queue);
    }
    wm::CallWakeHook(queue.threadId);
}

DWORD GetMessageTime() { return lastTaken.time; }

DWORD GetMessagePos() {
    // Each coordinate is truncated to 16 bits, x in the low word.
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(lastTaken.pt.x), static_cast<WORD>(lastTaken.pt.y)));
}

// Unlike CallProcedure, a null procedure returns 0 without DefWindowProcW, and no present is
// marked.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!procedure) return 0;
    return procedure(window, message, wParam, lParam);
}
