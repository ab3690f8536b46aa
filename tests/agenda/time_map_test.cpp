/*
 * Checks how the time map marks an appointment's quarter hours. The map has 48 one-byte slots from
 * 06:00 to 18:00, where slot n begins at 06:00 + 15n minutes, and a separate all-day flag. Each
 * case fills a zeroed map and compares it with the expected shape as a string of '#' and '.'.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/agenda/time_map.h"

namespace {

// The 48 slots as '#' (booked) and '.', so a failure shows the shape.
std::string Slots(const TimeMap& map) {
    std::string out;
    for (BYTE slot : map.slots) out += slot ? '#' : '.';
    return out;
}

// Booked(first, last) marks slots first to last inclusive; Booked(0, -1) gives the empty map.
std::string Booked(int first, int last) {
    std::string out(kTimeMapSlots, '.');
    for (int s = first; s <= last; ++s) out[s] = '#';
    return out;
}

}  // namespace

TEST(AgendaTimeMap, RangesWithinTheDay) {
    struct Case {
        int startHour, startMinute, endHour, endMinute;
        std::string expected;
        const char* shows;
    } cases[] = {
        {9, 0, 10, 0, Booked(12, 15), "an end on the hour belongs to the slot before"},
        {9, 10, 9, 20, Booked(12, 13), "a quarter started and one touched"},
        {9, 15, 9, 30, Booked(13, 13), "an end on a quarter hour"},
        {17, 30, 19, 0, Booked(46, 47), "cut at 18:00"},
        {5, 0, 7, 0, Booked(0, 3), "a start before 06:00 counts from slot 0"},
        {9, 0, 9, 0, Booked(11, 11), "no length still books one slot, the one its end closes"},
        {9, 5, 9, 5, Booked(12, 12), "no length inside a quarter"},
        {18, 0, 19, 0, Booked(0, -1), "from 18:00 on nothing"},
        {4, 0, 5, 30, Booked(0, -1), "ending before 06:00 nothing"},
        {5, 0, 6, 0, Booked(0, -1), "ending at 06:00 exactly books nothing before the bar"},
        {14, 0, 24, 0, Booked(32, 47), "an end at the following midnight runs to the bar's end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        TimeMap map{};
        // Worked cases: 9:10 to 9:20 begins in slot (9 - 6) * 4 = 12 and touches slot 13, so both
        // are booked. 9:00 to 10:00 books 12 to 15, because an end at 10:00 closes slot 15.
        MarkRange(&map, c.startHour, c.startMinute, c.endHour, c.endMinute);
        EXPECT_EQ(Slots(map), c.expected);
        EXPECT_EQ(map.allDayBooked, 0u);
    }
}

TEST(AgendaTimeMap, AppointmentsOverTheDaysEdge) {
    struct Case {
        void (*mark)(TimeMap*);
        std::string expected;
        const char* shows;
    } cases[] = {
        {[](TimeMap* m) { MarkUntil(m, 8, 0); }, Booked(0, 7), "ends 08:00: slots 0 to 7"},
        {[](TimeMap* m) { MarkUntil(m, 5, 59); }, Booked(0, -1), "ends before 06:00"},
        {[](TimeMap* m) { MarkUntil(m, 23, 0); }, Booked(0, 47), "ends after the bar"},
        {[](TimeMap* m) { MarkFrom(m, 16, 50); }, Booked(43, 47), "begins 16:50"},
        {[](TimeMap* m) { MarkFrom(m, 3, 0); }, Booked(0, 47), "begins before the bar"},
        {[](TimeMap* m) { MarkFrom(m, 18, 0); }, Booked(0, -1), "begins after the bar"},
        {[](TimeMap* m) { MarkWholeDay(m); }, Booked(0, 47), "covers the day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        TimeMap map{};
        // MarkUntil books from slot 0 up to the end time, and MarkFrom from the start time to slot
        // 47. A start at 16:50 falls in slot (16 - 6) * 4 + 50 / 15 = 43.
        c.mark(&map);
        EXPECT_EQ(Slots(map), c.expected);
    }
    TimeMap map{};
    // The all-day flag is kept apart from the quarter-hour slots, and ClearTimeMap resets it.
    MarkAllDay(&map);
    EXPECT_EQ(map.allDayBooked, 1u);
    EXPECT_EQ(Slots(map), Booked(0, -1)) << "an all-day mark books no quarter hour";
    ClearTimeMap(&map);
    EXPECT_EQ(map.allDayBooked, 0u);
}
