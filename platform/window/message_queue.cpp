// Queue lookup per thread, wake-ups, and the retirement of a thread's queue
// when the thread ends.
#include "window/message_queue.h"

#include <unordered_map>

#include "platform/kernel.h"
#include "window/wm_internal.h"

namespace wm {

namespace {

// Thread ids map to queues under one mutex; the wake hook has its own, so calling the hook never
// waits on queue lookups.
struct QueueRegistry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<Queue>> queues;
    std::mutex hookMutex;
    QueueWakeCallback hook = nullptr;
    void* hookContext = nullptr;
};

QueueRegistry& Registry() {
    // Never deleted, so queue holders destroyed at thread exit can still reach it.
    static QueueRegistry* registry = new QueueRegistry;  // outlives every thread
    return *registry;
}

// Windows are freed first, then the queue leaves the map so FindQueue no longer returns it, then
// it is marked dead under its mutex so holders of a shared_ptr stop queueing. Posted messages are
// discarded; waiting senders are answered 0 after the lock is released, since ReplySent locks each
// sender's mutex.
void Retire(const std::shared_ptr<Queue>& queue) {
    FreeThreadWindows(*queue);
    {
        std::lock_guard lock(Registry().mutex);
        Registry().queues.erase(queue->threadId);
    }
    std::deque<std::shared_ptr<SentMessage>> unanswered;
    {
        std::lock_guard lock(queue->mutex);
        queue->alive = false;
        unanswered.swap(queue->sent);
        queue->posted.clear();
    }
    for (auto& sent : unanswered) ReplySent(sent, 0);
}

// Owns the calling thread's queue; its destructor runs when the thread ends.
struct QueueHolder {
    std::shared_ptr<Queue> queue;
    ~QueueHolder() {
        if (queue) Retire(queue);
    }
};

thread_local QueueHolder currentHolder;

}  // namespace

std::shared_ptr<Queue> CurrentQueueShared() {
    // Made and registered on the first call from each thread.
    if (!currentHolder.queue) {
        auto queue = std::make_shared<Queue>(GetCurrentThreadId());
        std::lock_guard lock(Registry().mutex);
        Registry().queues[queue->threadId] = queue;
        currentHolder.queue = std::move(queue);
    }
    return currentHolder.queue;
}

Queue& CurrentQueue() {
    if (!currentHolder.queue) CurrentQueueShared();
    return *currentHolder.queue;
}

std::shared_ptr<Queue> FindQueue(DWORD threadId) {
    std::lock_guard lock(Registry().mutex);
    auto found = Registry().queues.find(threadId);
    return found == Registry().queues.end() ? nullptr : found->second;
}

// A snapshot: queues may retire after it is taken, but the shared_ptrs keep them valid.
std::vector<std::shared_ptr<Queue>> AllQueues() {
    std::lock_guard lock(Registry().mutex);
    std::vector<std::shared_ptr<Queue>> all;
    all.reserve(Registry().queues.size());
    for (auto& [id, queue] : Registry().queues) all.push_back(queue);
    return all;
}

void WakeLocked(Queue& queue) {
    // The sequence lets a waiter tell that a wake happened while it was not yet waiting.
    ++queue.wakeSequence;
    queue.wake.notify_all();
}

void Wake(Queue& queue) {
    {
        std::lock_guard lock(queue.mutex);
        WakeLocked(queue);
    }
    CallWakeHook(queue.threadId);
}

void CallWakeHook(DWORD threadId) {
    QueueWakeCallback hook;
    void* context;
    {
        std::lock_guard lock(Registry().hookMutex);
        hook = Registry().hook;
        context = Registry().hookContext;
    }
    // Called after hookMutex is released, so the hook may itself call SetWakeHook.
    if (hook) hook(threadId, context);
}

void SetWakeHook(QueueWakeCallback callback, void* context) {
    std::lock_guard lock(Registry().hookMutex);
    Registry().hook = callback;
    Registry().hookContext = context;
}

void ReplySent(const std::shared_ptr<SentMessage>& sent, LRESULT result) {
    // Locks the sender's mutex, which guards done; the sender waits on its condition variable in
    // SendAcrossThreads, so the host hook is not called.
    Queue& sender = *sent->sender;
    {
        std::lock_guard lock(sender.mutex);
        sent->result = result;
        sent->done = true;
        WakeLocked(sender);
    }
}

}  // namespace wm
