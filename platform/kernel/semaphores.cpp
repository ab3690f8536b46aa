// Counting semaphores, optionally named within the process.
#include <cstdint>

#include "kernel/named_objects.h"
#include "kernel/waitable.h"
#include "platform/kernel.h"

namespace daybrite {
namespace {

// Signaled while the count is above zero; each satisfied wait takes one unit through
// AcquireLocked.
class Semaphore final : public WaitableObject {
public:
    Semaphore(LONG count, LONG maximum) : count_(count), maximum_(maximum) {}

    bool IsSignaledLocked(std::uint64_t) const override { return count_ > 0; }
    void AcquireLocked(std::uint64_t) override { --count_; }

    // False when the release would pass the maximum; the count is then unchanged.
    bool Release(LONG by, LONG* previous) {
        // Written as a subtraction so count_ + by is never computed past the maximum; with maximum
        // 5 and count 3, by 3 is refused, as is any by of zero or less.
        if (by <= 0 || by > maximum_ - count_) return false;
        if (previous) *previous = count_;
        count_ += by;
        return true;
    }

private:
    LONG count_;
    const LONG maximum_;
};

}  // namespace
}  // namespace daybrite

using namespace daybrite;

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name) {
    // The count must lie in 0..maximum, with maximum at least 1.
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto make = [&] { return std::make_shared<Semaphore>(initialCount, maximumCount); };
    // An unnamed semaphore is always new; for a named one, isSemaphore tells OpenOrCreateNamed
    // whether an object already under the name is a semaphore.
    if (!name || !*name) return HandleForCreate({make(), false});
    auto isSemaphore = [](WaitableObject& object) { return dynamic_cast<Semaphore*>(&object) != nullptr; };
    return HandleForCreate(OpenOrCreateNamed(name, isSemaphore, make));
}

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LONG* previousCount) {
    std::shared_ptr<Semaphore> semaphore = ResolveKernelObject<Semaphore>(handle);
    if (!semaphore) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool released;
    {
        // The count changes under WaitMutex, like other waitable state; waiters are woken after
        // the lock is dropped, and only on success.
        std::lock_guard lock(WaitMutex());
        released = semaphore->Release(releaseCount, previousCount);
    }
    if (!released) {
        // Every refused release, a non-positive count included, reports ERROR_TOO_MANY_POSTS.
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    NotifyWaiters();
    return TRUE;
}
