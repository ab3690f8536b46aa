#include "plugin/agenda/time_map.h"

#include <algorithm>

namespace {

constexpr int kFirstHour = 6;   // slot 0 starts at 06:00
constexpr int kEndHour = 18;    // slot 47 ends at 18:00
constexpr int kLastSlot = kTimeMapSlots - 1;

// Quarter of the hour a start minute lies in: 0..3.
int StartQuarter(int minute) { return std::clamp(minute / 15, 0, 3); }

// Slot of a start time; a start before 06:00 counts from slot 0.
int StartSlot(int hour, int minute) {
    if (hour < kFirstHour) return 0;
    return 4 * (hour - kFirstHour) + StartQuarter(minute);
}

// Slot holding the last booked minute before an end time: an end on the
// hour or on a quarter past belongs to the slot before it.
int EndSlot(int hour, int minute) {
    int quarter = minute <= 15 ? 0 : minute <= 30 ? 1 : minute <= 45 ? 2 : 3;
    if (minute == 0) quarter -= 1;
    return 4 * (hour - kFirstHour) + quarter;
}

void MarkSlots(TimeMap* map, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, kLastSlot);
    for (int slot = first; slot <= last; ++slot) map->slots[slot] = 1;
}

}  // namespace

void ClearTimeMap(TimeMap* map) { *map = TimeMap{}; }

void MarkAllDay(TimeMap* map) { map->allDayBooked = 1; }

void MarkWholeDay(TimeMap* map) { MarkSlots(map, 0, kLastSlot); }

void MarkFrom(TimeMap* map, int hour, int minute) {
    if (hour >= kEndHour) return;
    MarkSlots(map, StartSlot(hour, minute), kLastSlot);
}

void MarkUntil(TimeMap* map, int hour, int minute) {
    if (hour < kFirstHour) return;
    MarkSlots(map, 0, EndSlot(hour, minute));
}

void MarkRange(TimeMap* map, int startHour, int startMinute, int endHour, int endMinute) {
    if (startHour >= kEndHour || endHour < kFirstHour) return;
    const int last = std::min(EndSlot(endHour, endMinute), kLastSlot);
    // An appointment of no length still books one slot: the one its end
    // closes (08:45-09:00 for 09:00-09:00).
    const int first = std::min(StartSlot(startHour, startMinute), last);
    MarkSlots(map, first, last);
}
