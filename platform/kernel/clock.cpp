// The platform clock. Real mode follows the machine (plus the offset left by
// SetSystemTime); virtual mode stands still until moved. Tick counts never run
// backwards across mode switches, so timers keyed on them stay ordered. Every
// change bumps a generation that WaitForClockChange sleeps on.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kernel/civil.h"
#include "kernel/time_records.h"
#include "kernel/time_zone.h"
#include "platform/clock.h"
#include "platform/kernel.h"

namespace daybrite {
namespace {

using Steady = std::chrono::steady_clock;

// The tick fields keep GetTickCount continuous across mode switches. On entering virtual mode,
// virtualTickMs takes the current tick. On leaving it, realTickBase is chosen so real ticks resume
// from the frozen value.
struct ClockState {
    std::mutex mutex;
    std::condition_variable changed;
    ClockMode mode = ClockMode::Real;
    Steady::time_point steadyStart = Steady::now();
    std::int64_t realTickBase = 0;      // added to real elapsed milliseconds
    std::int64_t realUtcOffsetTicks = 0;  // left by SetSystemTime on the real clock
    std::int64_t virtualTickMs = 0;
    std::int64_t virtualUtcTicks = 0;
    ULONGLONG generation = 0;
};

// Allocated on first use and never deleted, so the state stays usable from other static
// destructors. steadyStart is taken at that first call, so real ticks start near zero.
ClockState& State() {
    static auto* state = new ClockState;
    return *state;
}

std::int64_t RealTickLocked(const ClockState& state) {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - state.steadyStart);
    return state.realTickBase + elapsed.count();
}

std::int64_t TickLocked(const ClockState& state) {
    return state.mode == ClockMode::Virtual ? state.virtualTickMs : RealTickLocked(state);
}

// Nanoseconds since the Unix epoch divided by 100 give 100-ns ticks. Adding kUnixEpochTicks
// rebases them onto the FILETIME origin.
std::int64_t MachineUtcTicks() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100 + kUnixEpochTicks;
}

std::int64_t UtcTicksLocked(const ClockState& state) {
    return state.mode == ClockMode::Virtual ? state.virtualUtcTicks : MachineUtcTicks() + state.realUtcOffsetTicks;
}

// Call with the lock held; wakes WaitForClockChange.
void BumpLocked(ClockState& state) {
    ++state.generation;
    state.changed.notify_all();
}

// In real mode only the difference from the machine clock is stored, so time keeps running. For
// example, setting the clock one hour ahead leaves an offset of 36,000,000,000 ticks.
void SetUtcLocked(ClockState& state, std::int64_t utcTicks) {
    if (state.mode == ClockMode::Virtual) {
        state.virtualUtcTicks = utcTicks;
    } else {
        state.realUtcOffsetTicks = utcTicks - MachineUtcTicks();
    }
    BumpLocked(state);
}

// The offset is looked up at the local instant and subtracted. A result of 3,600,000 ms puts UTC
// one hour before the given local time.
std::int64_t LocalToUtc(std::int64_t localTicks) {
    return localTicks - LocalToUtcOffsetMs(localTicks) * kTicksPerMillisecond;
}

std::int64_t CurrentUtcTicks() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return UtcTicksLocked(state);
}

}  // namespace
}  // namespace daybrite

using namespace daybrite;

void UseRealClock() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.mode == ClockMode::Virtual) {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - state.steadyStart);
        // Example: with the virtual tick at 5000 and 2000 ms elapsed since steadyStart, the base
        // becomes 3000. The real tick then resumes at 5000 and climbs from there.
        state.realTickBase = state.virtualTickMs - elapsed.count();
    }
    state.mode = ClockMode::Real;
    // Any SetSystemTime offset is dropped even when the clock was already real, so UTC follows the
    // machine again.
    state.realUtcOffsetTicks = 0;
    BumpLocked(state);
}

void UseVirtualClock(const SYSTEMTIME& localStart) {
    std::optional<std::int64_t> local = TicksFromSystemTime(localStart);
    // An unconvertible start time leaves the mode and both clocks unchanged.
    if (!local) return;
    std::int64_t utc = LocalToUtc(*local);
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Freezes the tick at its present value. If the clock is already virtual, the tick is kept and
    // only the UTC time is replaced.
    state.virtualTickMs = TickLocked(state);
    state.virtualUtcTicks = utc;
    state.mode = ClockMode::Virtual;
    BumpLocked(state);
}

ClockMode GetClockMode() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.mode;
}

void AdvanceVirtualClock(ULONGLONG milliseconds) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Zero or real mode returns without bumping the generation, so waiters are not woken.
    if (state.mode != ClockMode::Virtual || milliseconds == 0) return;
    state.virtualTickMs += static_cast<std::int64_t>(milliseconds);
    // Both clocks move together. For example, 250 ms adds 2,500,000 UTC ticks.
    state.virtualUtcTicks += static_cast<std::int64_t>(milliseconds) * kTicksPerMillisecond;
    BumpLocked(state);
}

ULONGLONG ClockNowMilliseconds() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return static_cast<ULONGLONG>(TickLocked(state));
}

ULONGLONG ClockGeneration() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.generation;
}

// The predicate is checked before sleeping, so a bump between ClockGeneration and this call is not
// missed. The timeout runs in real time even when the clock is virtual.
void WaitForClockChange(ULONGLONG seen, DWORD realTimeoutMs) {
    ClockState& state = State();
    std::unique_lock lock(state.mutex);
    auto moved = [&] { return state.generation != seen; };
    if (realTimeoutMs == INFINITE) {
        state.changed.wait(lock, moved);
    } else {
        state.changed.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), moved);
    }
}

// The cast keeps the low 32 bits, so the value wraps after 2^32 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(ClockNowMilliseconds()); }

void GetSystemTime(SYSTEMTIME* out) {
    if (out) *out = SystemTimeFromTicks(CurrentUtcTicks());
}

void GetLocalTime(SYSTEMTIME* out) {
    if (!out) return;
    std::int64_t utc = CurrentUtcTicks();
    *out = SystemTimeFromTicks(utc + UtcToLocalOffsetMs(utc) * kTicksPerMillisecond);
}

BOOL SetSystemTime(const SYSTEMTIME* utc) {
    // A null pointer and a SYSTEMTIME that does not convert both fail the same way.
    std::optional<std::int64_t> ticks = utc ? TicksFromSystemTime(*utc) : std::nullopt;
    if (!ticks) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    SetUtcLocked(state, *ticks);
    return TRUE;
}

BOOL SetLocalTime(const SYSTEMTIME* local) {
    std::optional<std::int64_t> ticks = local ? TicksFromSystemTime(*local) : std::nullopt;
    if (!ticks) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The zone conversion runs before the clock mutex is taken.
    std::int64_t utc = LocalToUtc(*ticks);
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    SetUtcLocked(state, utc);
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == INFINITE) {
        // INFINITE never returns.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
