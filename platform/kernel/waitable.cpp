// WaitForSingleObject and WaitForMultipleObjects over the shared wait lock.
#include "kernel/waitable.h"

#include <chrono>
#include <vector>

#include "platform/kernel.h"

namespace daybrite {

namespace {
// The mutex guards every waitable object's state and each waiters count. The ticket rises by one
// with each wait that starts.
struct WaitState {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t ticket = 0;
};
WaitState& State() {
    static auto* state = new WaitState;  // detached threads may still signal at exit
    return *state;
}

using Objects = std::vector<std::shared_ptr<WaitableObject>>;

// The aliasing shared_ptr points at the waitable interface but keeps the whole kernel object alive
// for the wait. The first bad or non-waitable handle stops the loop, with `out` partly filled.
bool ResolveAll(DWORD count, const HANDLE* handles, Objects& out) {
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<KernelObject> object = ResolveKernelHandle(handles[i]);
        WaitableObject* waitable = object ? object->AsWaitable() : nullptr;
        if (!waitable) return false;
        out.push_back(std::shared_ptr<WaitableObject>(object, waitable));
    }
    return true;
}

// Compares pointers pairwise. The count is at most MAXIMUM_WAIT_OBJECTS.
bool HasDuplicates(const Objects& objects) {
    for (size_t i = 0; i < objects.size(); ++i)
        for (size_t j = i + 1; j < objects.size(); ++j)
            if (objects[i] == objects[j]) return true;
    return false;
}

// Returns the index acquired, or -1 when the wait is not satisfied yet.
int TryAcquire(const Objects& objects, bool waitAll, std::uint64_t ticket) {
    // Every object is tested before any is acquired, so a wait-all never takes part of its set.
    // The held mutex makes test and take one step.
    if (waitAll) {
        for (const auto& object : objects)
            if (!object->IsSignaledLocked(ticket)) return -1;
        for (const auto& object : objects) object->AcquireLocked(ticket);
        return 0;
    }
    // The lowest signaled index wins. If objects 0 and 2 are both signaled, object 0 is taken and
    // WAIT_OBJECT_0 is returned.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignaledLocked(ticket)) {
            objects[i]->AcquireLocked(ticket);
            return static_cast<int>(i);
        }
    }
    return -1;
}

DWORD WaitOn(const Objects& objects, bool waitAll, DWORD milliseconds) {
    WaitState& state = State();
    // The deadline is fixed before waiting, so wake-ups that find nothing do not stretch the total
    // time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock lock(state.mutex);
    std::uint64_t ticket = ++state.ticket;
    // Each object's waiters count covers the whole wait. Every break leads to the decrement below,
    // so the counts return to their old values.
    for (const auto& object : objects) ++object->waiters;
    DWORD result = WAIT_TIMEOUT;
    for (;;) {
        int index = TryAcquire(objects, waitAll, ticket);
        if (index >= 0) {
            result = WAIT_OBJECT_0 + static_cast<DWORD>(index);
            break;
        }
        // A zero time-out tests once and returns WAIT_TIMEOUT if nothing is ready.
        if (milliseconds == 0) break;
        if (milliseconds == INFINITE) {
            state.changed.wait(lock);
        } else if (state.changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            index = TryAcquire(objects, waitAll, ticket);
            if (index >= 0) result = WAIT_OBJECT_0 + static_cast<DWORD>(index);
            break;
        }
    }
    for (const auto& object : objects) --object->waiters;
    return result;
}
}  // namespace

std::mutex& WaitMutex() { return State().mutex; }
void NotifyWaiters() { State().changed.notify_all(); }
std::uint64_t CurrentWaitTicket() { return State().ticket; }

}  // namespace daybrite

using namespace daybrite;

// Same as a wait-any over one handle, so success is WAIT_OBJECT_0.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    // Checks run in order: arguments, then handles, then duplicates. Each failure sets the last
    // error and returns WAIT_FAILED.
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    Objects objects;
    if (!ResolveAll(count, handles, objects)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // Waiting for "all" of one object twice could never be satisfied.
    if (waitAll && HasDuplicates(objects)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    return WaitOn(objects, waitAll != FALSE, milliseconds);
}
