// Objects a thread can wait on, and the one lock and condition they share.
//
// All waitable state (event flags, semaphore counts, thread completion) is
// guarded by a single process-wide mutex, so WaitForMultipleObjects can test
// and acquire several objects atomically. A signal wakes every waiter, which
// re-tests its own objects; the kernel has few waiting threads, so that is
// cheaper than per-object queues. Time-outs run on the real clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "kernel/kernel_object.h"

namespace daybrite {

class WaitableObject : public KernelObject {
public:
    WaitableObject* AsWaitable() override { return this; }
    // Both run with WaitMutex() held. `ticket` orders this wait against
    // PulseEvent: a wait that began before a pulse may be released by it.
    virtual bool IsSignaledLocked(std::uint64_t ticket) const = 0;
    // Takes what the wait consumes (an auto-reset event's signal, a count).
    virtual void AcquireLocked(std::uint64_t ticket) = 0;

    int waiters = 0;  // guarded by WaitMutex()
};

std::mutex& WaitMutex();
// Wakes every waiter so it re-tests its objects; call after changing state.
void NotifyWaiters();
// The latest ticket handed to a wait; read with WaitMutex() held.
std::uint64_t CurrentWaitTicket();

}  // namespace daybrite
