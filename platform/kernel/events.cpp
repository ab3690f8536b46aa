// Auto- and manual-reset events.
#include <cstdint>

#include "kernel/named_objects.h"
#include "kernel/waitable.h"
#include "platform/kernel.h"

namespace daybrite {
namespace {

// Set and Pulse change the state only under WaitMutex, taken in ChangeEvent.
class Event final : public WaitableObject {
public:
    Event(bool manualReset, bool initialState) : manualReset_(manualReset), signaled_(initialState) {}

    bool IsSignaledLocked(std::uint64_t ticket) const override {
        // A pulse counts only for waiters whose ticket is no later than the pulse's ticket, so a
        // thread that starts waiting after the pulse is not released by it.
        return signaled_ || (pulseReleases_ > 0 && ticket <= pulseTicket_);
    }
    void AcquireLocked(std::uint64_t ticket) override {
        // Acquiring a set auto-reset event clears it, while a manual-reset event stays set;
        // otherwise the acquire uses up one pulse release.
        if (signaled_) {
            if (!manualReset_) signaled_ = false;
        } else if (pulseReleases_ > 0 && ticket <= pulseTicket_) {
            --pulseReleases_;
        }
    }
    void Set(bool on) { signaled_ = on; }
    // Releases the threads waiting now (one for an auto-reset event) and
    // leaves the event clear.
    void Pulse() {
        signaled_ = false;
        pulseTicket_ = CurrentWaitTicket();
        // With 3 current waiters a manual-reset pulse releases 3 and an auto-reset pulse 1; with
        // none it releases nothing.
        pulseReleases_ = manualReset_ ? waiters : (waiters > 0 ? 1 : 0);
    }

private:
    const bool manualReset_;
    bool signaled_;
    std::uint64_t pulseTicket_ = 0;
    int pulseReleases_ = 0;
};

enum class EventChange { Set, Reset, Pulse };

BOOL ChangeEvent(HANDLE handle, EventChange change) {
    std::shared_ptr<Event> event = ResolveKernelObject<Event>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard lock(WaitMutex());
        switch (change) {
            case EventChange::Set: event->Set(true); break;
            case EventChange::Reset: event->Set(false); break;
            case EventChange::Pulse: event->Pulse(); break;
        }
    }
    // Reset cannot wake anyone, so only Set and Pulse notify waiters, after WaitMutex is released.
    if (change != EventChange::Reset) NotifyWaiters();
    return TRUE;
}

}  // namespace
}  // namespace daybrite

using namespace daybrite;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    auto make = [&] { return std::make_shared<Event>(manualReset != FALSE, initialState != FALSE); };
    // Unnamed events are always new, so the last error becomes ERROR_SUCCESS.
    if (!name || !*name) return HandleForCreate({make(), false});
    // When the name belongs to another kind of object the result is null with
    // ERROR_INVALID_HANDLE; opening an existing event ignores manualReset and initialState, since
    // make is not called.
    auto isEvent = [](WaitableObject& object) { return dynamic_cast<Event*>(&object) != nullptr; };
    return HandleForCreate(OpenOrCreateNamed(name, isEvent, make));
}

BOOL SetEvent(HANDLE event) { return ChangeEvent(event, EventChange::Set); }
BOOL ResetEvent(HANDLE event) { return ChangeEvent(event, EventChange::Reset); }
BOOL PulseEvent(HANDLE event) { return ChangeEvent(event, EventChange::Pulse); }
