/*
 * Tests the platform clock layer in four parts. The first converts between SYSTEMTIME records and
 * 100-nanosecond FILETIME tick counts. The others cover converting UTC to local time under a
 * device time zone, a VirtualClock that stands still until advanced, and the real clock with a
 * settable offset. Records are built with Time and compared with Same, which skips the weekday
 * field, so weekdays are checked on their own. Time-zone tests install a VirtualClock first; where
 * they compare against the C library, they also set TZ and call tzset so both sides read the same
 * zone. Wait tests use real threads and real time-outs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/clock.h"
#include "platform/kernel.h"
#include "support/env_guard.h"
#include "support/virtual_clock.h"

namespace {

// Fills the fields in SYSTEMTIME's declared order. The third value, 0, is wDayOfWeek, which Same
// ignores, so a record built here matches a converted one whatever its weekday.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0) {
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, ms};
}

::testing::AssertionResult Same(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    if (a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
        a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.wYear << "-" << a.wMonth << "-" << a.wDay << " " << a.wHour << ":"
                                         << a.wMinute << ":" << a.wSecond << "." << a.wMilliseconds << " vs "
                                         << b.wYear << "-" << b.wMonth << "-" << b.wDay << " " << b.wHour << ":"
                                         << b.wMinute << ":" << b.wSecond << "." << b.wMilliseconds;
}

// Joins the two 32-bit halves into one tick count. For example, low 5 and high 1 give 4294967301.
ULONGLONG Ticks(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

TEST(FileTime, RoundTripsEveryDayOfFourCenturiesWithWeekdays) {
    SYSTEMTIME start = Time(1800, 1, 1, 13, 45, 30, 250);
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&start, &ft));
    SYSTEMTIME previous{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &previous));
    EXPECT_EQ(previous.wDayOfWeek, 3) << "1 January 1800 was a Wednesday";
    // 86,400 seconds times 10,000,000 ticks per second.
    constexpr ULONGLONG kDay = 864000000000ULL;
    // The loop has no condition and ends only at the break on reaching year 2200. It walks every
    // day of the four centuries from 1800, crossing the non-leap century years 1900 and 2100 and
    // the leap year 2000.
    for (ULONGLONG ticks = Ticks(ft) + kDay; ; ticks += kDay) {
        FILETIME next{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        SYSTEMTIME day;
        ASSERT_TRUE(FileTimeToSystemTime(&next, &day));
        if (day.wYear == 2200) break;
        // The next day: same time, the weekday moves on, and the date is the
        // previous one's successor.
        ASSERT_EQ(day.wDayOfWeek, (previous.wDayOfWeek + 1) % 7);
        bool sameMonth = day.wMonth == previous.wMonth && day.wDay == previous.wDay + 1;
        // A month change is accepted only onto day 1 of the following month. The modulo wraps
        // December: 12 % 12 + 1 = 1.
        bool newMonth = day.wDay == 1 && (day.wMonth == previous.wMonth % 12 + 1);
        ASSERT_TRUE(sameMonth || newMonth) << day.wYear << "-" << day.wMonth << "-" << day.wDay;
        // Each step adds exactly one day of ticks, so the time of day must stay 13:45:30.250 on
        // every date.
        ASSERT_TRUE(Same(day, Time(day.wYear, day.wMonth, day.wDay, 13, 45, 30, 250)));
        FILETIME back;
        ASSERT_TRUE(SystemTimeToFileTime(&day, &back));
        // Converting back must reproduce the exact tick count, so both directions agree on every
        // date in the range.
        ASSERT_EQ(Ticks(back), ticks);
        previous = day;
    }
}

TEST(FileTime, KnownInstantsAndLeapDays) {
    // Weekdays count from 0 for Sunday, so the 2024-03-10 row expects 0. Tick 0 is the epoch
    // itself. The 1970 row is 11,644,473,600 seconds times 10,000,000.
    struct Row {
        SYSTEMTIME time;
        ULONGLONG ticks;
        WORD dayOfWeek;
    } rows[] = {
        {Time(1601, 1, 1), 0, 1},
        {Time(1970, 1, 1), 116444736000000000ULL, 4},
        {Time(2000, 2, 29, 12), 125962992000000000ULL, 2},
        {Time(2024, 3, 10, 8, 30), 133545330000000000ULL, 0},
    };
    for (const Row& row : rows) {
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&row.time, &ft));
        EXPECT_EQ(Ticks(ft), row.ticks);
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wDayOfWeek, row.dayOfWeek);
    }
}

TEST(FileTime, RejectsInvalidRecords) {
    // Each record breaks one rule: February 29 in a non-leap year (1900 is divisible by 100 but
    // not by 400), April 31, month 0 or 13, day 0, hour 24, minute or second 60, millisecond 1000,
    // or a date before the 1601 epoch.
    const SYSTEMTIME bad[] = {
        Time(2001, 2, 29),  Time(1900, 2, 29),   Time(2024, 4, 31),          Time(2024, 13, 1),
        Time(2024, 0, 1),   Time(2024, 1, 0),    Time(2024, 1, 1, 24),       Time(2024, 1, 1, 0, 60),
        Time(2024, 1, 1, 0, 0, 60), Time(2024, 1, 1, 0, 0, 0, 1000), Time(1600, 12, 31),
    };
    for (const SYSTEMTIME& t : bad) {
        FILETIME ft{1, 1};
        EXPECT_FALSE(SystemTimeToFileTime(&t, &ft)) << t.wYear << "-" << t.wMonth << "-" << t.wDay << " " << t.wHour;
    }
    // 2000 is divisible by 400, so its February 29 is valid, unlike 1900's.
    SYSTEMTIME leap = Time(2000, 2, 29);
    FILETIME ft;
    EXPECT_TRUE(SystemTimeToFileTime(&leap, &ft));
    // Setting the top bit of the high word makes the tick count 2^63 or more, which is negative if
    // read as signed. The conversion must refuse it.
    FILETIME negative{0, 0x80000000u};
    SYSTEMTIME out;
    EXPECT_FALSE(FileTimeToSystemTime(&negative, &out));
}

TEST(FileTime, CompareIsThreeWay) {
    // FILETIME lists the low word first. So a and b share high word 1, while c has high word 2 and
    // low word 0, and c is still the largest.
    FILETIME a{5, 1}, b{6, 1}, c{0, 2};
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
    EXPECT_EQ(CompareFileTime(&b, &c), -1) << "the high word decides first";
}

TEST(DeviceTimeZone, BerlinOffsetsAcrossTheSpringAndAutumnChanges) {
    // The rows show Berlin at UTC+1 in winter and UTC+2 in summer. Both 2024 changes fall at 01:00
    // UTC.
    VirtualClock clock(2024, 1, 1, 0, 0, "Europe/Berlin");
    struct Row {
        const char* shows;
        SYSTEMTIME utc;
        SYSTEMTIME local;
    } rows[] = {
        {"winter is UTC+1", Time(2024, 1, 15, 12), Time(2024, 1, 15, 13)},
        {"last second of winter time", Time(2024, 3, 31, 0, 59, 59), Time(2024, 3, 31, 1, 59, 59)},
        {"summer begins: 02:00 becomes 03:00", Time(2024, 3, 31, 1), Time(2024, 3, 31, 3)},
        {"summer is UTC+2", Time(2024, 7, 1, 12), Time(2024, 7, 1, 14)},
        {"autumn change, first 02:30", Time(2024, 10, 27, 0, 30), Time(2024, 10, 27, 2, 30)},
        {"autumn change, second 02:30", Time(2024, 10, 27, 1, 30), Time(2024, 10, 27, 2, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        FILETIME utc, local;
        ASSERT_TRUE(SystemTimeToFileTime(&row.utc, &utc));
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        SYSTEMTIME got;
        FileTimeToSystemTime(&local, &got);
        EXPECT_TRUE(Same(got, row.local));
    }
    // Local to UTC: a repeated time is the first of the two, a skipped one
    // is read with the offset before the change.
    struct Back {
        SYSTEMTIME local;
        SYSTEMTIME utc;
    } back[] = {
        {Time(2024, 10, 27, 2, 30), Time(2024, 10, 27, 0, 30)},
        {Time(2024, 3, 31, 2, 30), Time(2024, 3, 31, 1, 30)},
        {Time(2024, 7, 1, 14), Time(2024, 7, 1, 12)},
    };
    // Worked through: the repeated 02:30 in October maps to 00:30 UTC, using the summer offset of
    // 2 hours. The nonexistent 02:30 in March uses the winter offset of 1 hour and gives 01:30
    // UTC.
    for (const Back& row : back) {
        FILETIME local, utc;
        SystemTimeToFileTime(&row.local, &local);
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
        SYSTEMTIME got;
        FileTimeToSystemTime(&utc, &got);
        EXPECT_TRUE(Same(got, row.utc));
    }
}

// The clock takes its rules from the system's zone files, as the C library
// does, not from a copy of the zone data frozen into a library: Mexico gave
// up summer time in 2022, Greenland moved its clocks in 2023, Kazakhstan in
// 2024.
TEST(DeviceTimeZone, OffsetsAreTheSystemZoneFilesOffsets) {
    const char* zones[] = {"America/Mexico_City", "America/Nuuk", "Asia/Almaty", "Europe/Berlin", "Australia/Lord_Howe"};
    const SYSTEMTIME instants[] = {Time(2026, 1, 15, 12), Time(2026, 7, 15, 12), Time(2030, 4, 1, 6)};
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        // The device zone and TZ name the same zone, so the clock layer and localtime_r answer for
        // one zone per pass.
        VirtualClock clock(2026, 1, 1, 0, 0, zone);
        EnvGuard tz("TZ");
        setenv("TZ", zone, 1);
        tzset();
        for (const SYSTEMTIME& instant : instants) {
            FILETIME utc, local;
            ASSERT_TRUE(SystemTimeToFileTime(&instant, &utc));
            ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
            // Local minus UTC ticks, divided by 10,000,000, gives the offset in seconds. For
            // Berlin in July that is 72,000,000,000 / 10,000,000 = 7200.
            const long long offsetSeconds = (static_cast<long long>(Ticks(local)) - static_cast<long long>(Ticks(utc))) / 10'000'000;
            // Subtracting 11,644,473,600 seconds, the gap between the 1601 and 1970 epochs, turns
            // FILETIME seconds into a time_t for localtime_r.
            const time_t unixSeconds = static_cast<time_t>(Ticks(utc) / 10'000'000 - 11'644'473'600LL);
            struct tm parts {};
            ASSERT_NE(localtime_r(&unixSeconds, &parts), nullptr);
            // tm_gmtoff is the C library's own offset east of UTC, in seconds, for that instant.
            // Equality means both sides read the same zone rules.
            EXPECT_EQ(offsetSeconds, parts.tm_gmtoff) << instant.wYear << "-" << instant.wMonth;
        }
    }
    // Runs once more after the loop so the C library re-reads TZ as it stands once the loop's
    // guards are gone.
    tzset();
}

TEST(DeviceTimeZone, UnknownNameIsRefusedAndKeepsTheZone) {
    VirtualClock clock(2024, 1, 1, 0, 0, "America/New_York");
    // An unknown zone name is refused, and the zone set earlier stays in force.
    EXPECT_FALSE(SetDeviceTimeZone("Mars/Olympus_Mons"));
    EXPECT_STREQ(GetDeviceTimeZone(), "America/New_York");
}

TEST(VirtualClock, StandsStillUntilAdvancedAndKeepsLocalAndUtcApart) {
    // 23:00 local on 30 March is still winter time, UTC+1, so UTC reads 22:00. Weekday 6 is
    // Saturday.
    VirtualClock clock(2024, 3, 30, 23, 0, "Europe/Berlin");
    SYSTEMTIME local, utc;
    GetLocalTime(&local);
    GetSystemTime(&utc);
    EXPECT_TRUE(Same(local, Time(2024, 3, 30, 23)));
    EXPECT_TRUE(Same(utc, Time(2024, 3, 30, 22)));
    EXPECT_EQ(local.wDayOfWeek, 6);
    DWORD ticks = GetTickCount();
    ULONGLONG generation = ClockGeneration();
    // Nothing advances the virtual clock between the two reads, so the tick count must be
    // identical.
    EXPECT_EQ(GetTickCount(), ticks);

    clock.Advance(4 * 3600 * 1000);  // across the spring change
    GetLocalTime(&local);
    // Four hours after 22:00 UTC is 02:00 UTC on 31 March, which is past the change to UTC+2.
    // Local time therefore reads 04:00, not 03:00.
    EXPECT_TRUE(Same(local, Time(2024, 3, 31, 4)));
    EXPECT_EQ(GetTickCount() - ticks, 4u * 3600 * 1000);
    // Advancing bumps the generation that WaitForClockChange watches.
    EXPECT_NE(ClockGeneration(), generation);
}

TEST(VirtualClock, SetLocalTimeMovesTheDateButNotTheTickCount) {
    VirtualClock clock(2024, 5, 1, 8, 0, "UTC");
    DWORD ticks = GetTickCount();
    SYSTEMTIME target = Time(2025, 1, 2, 9, 30);
    // SetLocalTime changes only the calendar. No time elapses, so the tick count stays put.
    ASSERT_TRUE(SetLocalTime(&target));
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_TRUE(Same(now, target));
    EXPECT_EQ(GetTickCount(), ticks);
    SYSTEMTIME bad = Time(2025, 2, 30);
    // February 30 is refused, and the earlier setting is kept.
    EXPECT_FALSE(SetLocalTime(&bad));
    GetLocalTime(&now);
    EXPECT_TRUE(Same(now, target));
}

TEST(VirtualClock, TicksNeverRunBackwardsAcrossModeSwitches) {
    // The first reading comes from whichever clock is active before the VirtualClock exists. After
    // the VirtualClock is destroyed, readings must not fall below the last virtual one.
    ULONGLONG before = ClockNowMilliseconds();
    {
        VirtualClock clock(2024, 1, 1);
        EXPECT_GE(ClockNowMilliseconds(), before);
        clock.Advance(10'000);
        before = ClockNowMilliseconds();
    }
    EXPECT_GE(ClockNowMilliseconds(), before);
}

TEST(VirtualClock, WaitForClockChangeWakesWhenTheClockMoves) {
    VirtualClock clock(2024, 1, 1);
    // seen is read before the thread starts. If Advance runs before the waiter reaches its wait,
    // the generation already differs and the wait returns at once instead of hanging.
    ULONGLONG seen = ClockGeneration();
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        WaitForClockChange(seen, INFINITE);
        woke = true;
    });
    clock.Advance(1);
    waiter.join();
    EXPECT_TRUE(woke);
    // With nothing moving, the wait ends at its real time-out.
    WaitForClockChange(ClockGeneration(), 10);
}

TEST(RealClock, SetSystemTimeKeepsAnOffsetFromTheMachine) {
    // Switches to the machine clock. SetSystemTime then keeps an offset from that clock rather
    // than freezing it.
    UseRealClock();
    SYSTEMTIME target = Time(2031, 6, 15, 12);
    ASSERT_TRUE(SetSystemTime(&target));
    SYSTEMTIME now;
    GetSystemTime(&now);
    EXPECT_EQ(now.wYear, 2031);
    EXPECT_EQ(now.wMonth, 6);
    EXPECT_EQ(now.wDay, 15);
    UseRealClock();  // back to the machine's time
    GetSystemTime(&now);
    // This holds only while the machine's own year is before 2031.
    EXPECT_LT(now.wYear, 2031);
}

}  // namespace
