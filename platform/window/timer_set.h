// The timers of one thread: a min-heap of due times on the platform clock with
// lazy deletion, plus a map from (window, id) to the live timer. A heap entry
// whose serial no longer matches its timer is stale and skipped; the heap is
// rebuilt when stale entries outnumber live ones.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/window.h"

namespace wm {

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    ULONGLONG period = 0;
    TIMERPROC procedure = nullptr;
    ULONGLONG due = 0;
    std::uint64_t serial = 0;
};

class TimerSet {
public:
    // Sets or replaces (window, id); due `period` after `now`.
    void Set(HWND window, UINT_PTR id, ULONGLONG period, TIMERPROC procedure, ULONGLONG now);
    bool Kill(HWND window, UINT_PTR id);
    void KillWindow(HWND window);
    bool Exists(HWND window, UINT_PTR id, TIMERPROC procedure) const;
    std::optional<ULONGLONG> NextDue();
    // The earliest timer due at or before `horizon` that `accept` takes; when
    // `reschedule`, it is next due `period` after `now`.
    std::optional<Timer> TakeDue(ULONGLONG horizon, ULONGLONG now, bool reschedule,
                                 const std::function<bool(const Timer&)>& accept);
    UINT_PTR NewThreadTimerId() { return nextThreadTimerId_++; }
    bool Empty() const { return timers_.empty(); }

private:
    struct Entry {
        ULONGLONG due;
        std::uint64_t serial;
        HWND window;
        UINT_PTR id;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.serial > b.serial;
        }
    };
    using Key = std::pair<HWND, UINT_PTR>;

    void Push(const Timer& timer);
    bool IsLive(const Entry& entry) const;
    void DropStaleTop();
    void CompactIfStale();

    std::map<Key, Timer> timers_;
    std::vector<Entry> heap_;
    std::uint64_t nextSerial_ = 1;
    UINT_PTR nextThreadTimerId_ = 1;
};

}  // namespace wm
