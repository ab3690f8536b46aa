// Every day of four centuries, checked against the standard library's
// calendar: stepping, weekdays, Julian days and ISO weeks.
#include <gtest/gtest.h>

#include <chrono>

#include "calendar/calendar_test_util.h"
#include "plugin/calendar/date_math.h"

namespace {

using namespace std::chrono;

// Walks every day from 1 January 1900 to 31 December 2299 and compares it with std::chrono's
// calendar. It checks that AddDays reaches the same fields, the Julian day number, the ISO week
// from its definition, and a step forward and back. FromDays gives each day a fixed time of
// 07:45:30.123 and the weekday from c_encoding, where 0 is Sunday, so stepping must keep the time
// and fix the weekday. Other tests check leap years from 1601 to 3000 and minute steps across a
// new year.
SYSTEMTIME FromDays(sys_days day) {
    year_month_day ymd{day};
    SYSTEMTIME t = Date(static_cast<WORD>(static_cast<int>(ymd.year())), static_cast<WORD>(unsigned{ymd.month()}),
                        static_cast<WORD>(unsigned{ymd.day()}), 7, 45, 30, 123);
    t.wDayOfWeek = static_cast<WORD>(weekday{day}.c_encoding());
    return t;
}

// ISO week from its definition: the week of the Thursday in the same
// Monday-started week, counted from that Thursday's year's first Thursday.
int ExpectedIsoWeek(sys_days day) {
    // Moves to the Thursday of the Monday-started week. For Sunday 3 January 2021, weekday minus
    // Monday is 6 days, back to 28 December 2020, and 3 days on is Thursday 31 December, so the
    // ISO year is 2020.
    sys_days thursday = day - (weekday{day} - Monday) + days{3};
    year isoYear = year_month_day{thursday}.year();
    sys_days firstThursday = sys_days{isoYear / January / Thursday[1]};
    // Counts weeks from that year's first Thursday: in 2020 that is 2 January. 31 December is 364
    // days later, so 364 / 7 + 1 = week 53.
    return static_cast<int>((thursday - firstThursday).count() / 7 + 1);
}

TEST(DateRoundTrip, EveryDayFrom1900To2299) {
    const sys_days first = sys_days{year{1900} / January / 1};
    const sys_days last = sys_days{year{2299} / December / 31};
    SYSTEMTIME stepped = FromDays(first);
    int failures = 0;
    // The loop stops after ten failures, so one broken rule does not flood the output.
    for (sys_days day = first; day <= last && failures < 10; day += days{1}) {
        SYSTEMTIME expected = FromDays(day);
        if (!(stepped == expected)) {
            ADD_FAILURE() << "stepping reached " << stepped << ", expected " << expected;
            ++failures;
        }
        int jdn = JulianDayNumber(&expected);
        // sys_days counts from 1 January 1970, whose Julian day number is 2440588.
        if (jdn != static_cast<int>(day.time_since_epoch().count()) + 2440588) {
            ADD_FAILURE() << expected << ": Julian day " << jdn;
            ++failures;
        }
        if (IsoWeekNumber(&expected) != ExpectedIsoWeek(day)) {
            ADD_FAILURE() << expected << ": ISO week " << IsoWeekNumber(&expected) << ", expected "
                          << ExpectedIsoWeek(day);
            ++failures;
        }
        SYSTEMTIME back = expected;
        AddDays(&back, 1);
        AddDays(&back, -1);
        if (!(back == expected)) {
            ADD_FAILURE() << expected << " +1 -1 gave " << back;
            ++failures;
        }
        // stepped advances only through AddDays, so one wrong step carries forward and shows in
        // every later comparison.
        AddDays(&stepped, 1);
    }
}

TEST(DateRoundTrip, LeapYearsAgreeWithTheStandardCalendar) {
    for (int y = 1601; y <= 3000; ++y) {
        ASSERT_EQ(IsLeapYear(y), year{y}.is_leap() ? 1 : 0) << y;
    }
}

TEST(DateRoundTrip, MinutesAcrossAYearComeBackWhole) {
    SYSTEMTIME start = Date(2003, 12, 31, 22, 0, 0, 500);
    // Adding 0 days only sets the weekday, so start can later be compared with the value stepped
    // back.
    AddDays(&start, 0);
    SYSTEMTIME t = start;
    for (int i = 0; i < 400; ++i) AddMinutes(&t, 7);  // 2800 minutes forward, across the new year
    // 400 steps of 7 minutes make 2800 minutes, or 46 hours 40 minutes. 22:00 on 31 December 2003
    // becomes 20:40 on Friday 2 January 2004.
    SYSTEMTIME expected = Date(2004, 1, 2, 20, 40, 0, 500);
    expected.wDayOfWeek = 5;
    EXPECT_EQ(t, expected);
    AddMinutes(&t, -2800);
    EXPECT_EQ(t, start);
}

}  // namespace
