// A thread's message queue: posted messages and pen input in arrival order,
// messages sent from other threads, the quit flag, and the thread's timers.
//
// Producers on any thread change the queue under its mutex and then Wake it:
// the sequence number moves and the owner, if blocked, wakes. A waiter reads
// the sequence number before it looks for work and sleeps only while it is
// unchanged, so no wake-up is lost. Queues live while their thread does; a
// thread's exit retires its queue (windows freed, waiting senders answered 0).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/window.h"
#include "platform/window_host.h"
#include "window/timer_set.h"

namespace wm {

struct Queue;

struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;  // guarded by the sender's queue mutex
    std::shared_ptr<Queue> sender;
};

struct QueuedMessage {
    MSG msg{};
    // Pen input: msg.pt is the screen point; the target window and client
    // coordinates are chosen when the message is taken. Key input: the
    // target is the focus window when the message is taken.
    bool input = false;
};

struct Queue {
    explicit Queue(DWORD thread) : threadId(thread) {}

    const DWORD threadId;
    std::mutex mutex;
    std::condition_variable wake;
    std::uint64_t wakeSequence = 0;
    bool alive = true;
    std::deque<QueuedMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quitPosted = false;
    int quitCode = 0;
    TimerSet timers;
    // Windows of this thread with a non-empty update region; changed under
    // the state mutex, read anywhere.
    std::atomic<int> invalidWindows{0};
};

// The calling thread's queue, made on first use.
Queue& CurrentQueue();
std::shared_ptr<Queue> CurrentQueueShared();
// The queue of a thread, or null when it has none.
std::shared_ptr<Queue> FindQueue(DWORD threadId);
// Every live queue (for clock wake-ups).
std::vector<std::shared_ptr<Queue>> AllQueues();

// Moves the sequence number, wakes the owner and calls the host's wake hook.
// Takes the queue mutex; WakeLocked expects it held and leaves the hook to the
// caller (CallWakeHook after unlocking).
void Wake(Queue& queue);
void WakeLocked(Queue& queue);
void CallWakeHook(DWORD threadId);
void SetWakeHook(QueueWakeCallback callback, void* context);

// Answers a sent message and wakes its sender.
void ReplySent(const std::shared_ptr<SentMessage>& sent, LRESULT result);

}  // namespace wm
