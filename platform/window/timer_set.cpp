/*
 * Implements TimerSet. Set and rescheduling write the map entry with a new serial and push a
 * matching heap entry, so any older entry for that key turns stale. NextDue and TakeDue pop stale
 * entries off the top before reading it. Every change may rebuild the heap once stale entries pile
 * up.
 */
#include "window/timer_set.h"

#include <algorithm>

namespace wm {

void TimerSet::Set(HWND window, UINT_PTR id, ULONGLONG period, TIMERPROC procedure, ULONGLONG now) {
    // operator[] creates the entry or reuses it. The new serial makes any earlier heap entry for
    // the key stale.
    Timer& timer = timers_[{window, id}];
    timer = Timer{window, id, period, procedure, now + period, nextSerial_++};
    Push(timer);
    CompactIfStale();
}

bool TimerSet::Kill(HWND window, UINT_PTR id) {
    bool killed = timers_.erase({window, id}) > 0;
    CompactIfStale();
    return killed;
}

void TimerSet::KillWindow(HWND window) {
    // Keys sort by window then id, so this is the window's first timer; the walk stops at the next
    // window.
    auto first = timers_.lower_bound({window, 0});
    auto last = first;
    while (last != timers_.end() && last->first.first == window) ++last;
    timers_.erase(first, last);
    CompactIfStale();
}

bool TimerSet::Exists(HWND window, UINT_PTR id, TIMERPROC procedure) const {
    auto found = timers_.find({window, id});
    return found != timers_.end() && found->second.procedure == procedure;
}

std::optional<ULONGLONG> TimerSet::NextDue() {
    DropStaleTop();
    if (heap_.empty()) return std::nullopt;
    return heap_.front().due;
}

std::optional<Timer> TimerSet::TakeDue(ULONGLONG horizon, ULONGLONG now, bool reschedule,
                                       const std::function<bool(const Timer&)>& accept) {
    DropStaleTop();
    if (heap_.empty() || heap_.front().due > horizon) return std::nullopt;
    const Timer* chosen = nullptr;
    // After DropStaleTop the top entry is live, so at() finds it.
    const Timer& top = timers_.at({heap_.front().window, heap_.front().id});
    if (accept(top)) {
        chosen = &top;
    } else {
        // A filtered take is rare: scan the live timers for the earliest accepted.
        for (const auto& [key, timer] : timers_) {
            if (timer.due > horizon || !accept(timer)) continue;
            // Ties go to the lower serial, matching the order the heap would use.
            if (!chosen || timer.due < chosen->due || (timer.due == chosen->due && timer.serial < chosen->serial))
                chosen = &timer;
        }
    }
    if (!chosen) return std::nullopt;
    // Copied before rescheduling, so the caller sees the due time that fired.
    Timer taken = *chosen;
    if (reschedule) {
        Timer& live = timers_.at({taken.window, taken.id});
        // Counts from now, so missed periods are not caught up. A 100 ms timer due at 1000 and
        // taken at 1250 is next due at 1350.
        live.due = now + live.period;
        live.serial = nextSerial_++;
        Push(live);
        CompactIfStale();
    }
    return taken;
}

void TimerSet::Push(const Timer& timer) {
    heap_.push_back(Entry{timer.due, timer.serial, timer.window, timer.id});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

bool TimerSet::IsLive(const Entry& entry) const {
    auto found = timers_.find({entry.window, entry.id});
    return found != timers_.end() && found->second.serial == entry.serial;
}

void TimerSet::DropStaleTop() {
    while (!heap_.empty() && !IsLive(heap_.front())) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        heap_.pop_back();
    }
}

// Restarting a timer (the inactivity timer at every pen-down) leaves its old
// entry behind; without compaction a long session would grow the heap.
void TimerSet::CompactIfStale() {
    // With 3 live timers the heap may hold 22 entries; a 23rd triggers a rebuild from the map.
    if (heap_.size() <= 2 * timers_.size() + 16) return;
    heap_.clear();
    for (const auto& [key, timer] : timers_) heap_.push_back(Entry{timer.due, timer.serial, key.first, key.second});
    std::make_heap(heap_.begin(), heap_.end(), Later{});
}

}  // namespace wm
