// Stepping, comparing and classifying dates, case by case.
#include <gtest/gtest.h>

#include "calendar/calendar_test_util.h"
#include "platform/kernel.h"
#include "plugin/calendar/date_math.h"

namespace {

// Table-driven checks of the date helpers: stepping by days and minutes, comparing by day and at
// full precision, leap years, the accepted year range, Julian day numbers, ISO weeks and finding
// an anniversary in a range. WithWeekday sets the weekday on a value from Date, since the shared
// equality compares it and the stepping helpers recompute it. Each loop traces its row, so a
// failure names the input.
SYSTEMTIME WithWeekday(SYSTEMTIME t, WORD weekday) {
    t.wDayOfWeek = weekday;
    return t;
}

TEST(AddDays, CrossesMonthYearAndLeapDayKeepingTheTime) {
    struct Case {
        SYSTEMTIME from;
        int count;
        SYSTEMTIME expected;
    } const cases[] = {
        {Date(2000, 2, 28, 9, 30, 15, 250), 1, WithWeekday(Date(2000, 2, 29, 9, 30, 15, 250), 2)},
        {Date(2001, 2, 28, 23, 59, 59, 999), 1, WithWeekday(Date(2001, 3, 1, 23, 59, 59, 999), 4)},
        {Date(2002, 12, 31, 12), 1, WithWeekday(Date(2003, 1, 1, 12), 3)},
        {Date(2003, 1, 1), -1, WithWeekday(Date(2002, 12, 31), 2)},
        {Date(2000, 3, 1), -1, WithWeekday(Date(2000, 2, 29), 2)},
        {Date(2002, 12, 1), 6, WithWeekday(Date(2002, 12, 7), 6)},
        {Date(2002, 12, 7, 8, 15), 0, WithWeekday(Date(2002, 12, 7, 8, 15), 6)},  // 0 only sets the weekday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.count);
        SYSTEMTIME t = c.from;
        // A wrong weekday shows that AddDays recomputes the weekday rather than keeping or
        // shifting it. With count 0 only the weekday changes, to 6 (Saturday) for 7 December 2002.
        t.wDayOfWeek = 5;  // wrong on purpose
        AddDays(&t, c.count);
        EXPECT_EQ(t, c.expected);
    }
}

TEST(AddMinutes, CarriesIntoDaysAndBack) {
    struct Case {
        SYSTEMTIME from;
        int count;
        SYSTEMTIME expected;
    } const cases[] = {
        {Date(2002, 12, 31, 23, 45), 30, WithWeekday(Date(2003, 1, 1, 0, 15), 3)},
        {Date(2003, 1, 1, 0, 15), -30, WithWeekday(Date(2002, 12, 31, 23, 45), 2)},
        {Date(2004, 2, 28, 22, 0), 24 * 60, WithWeekday(Date(2004, 2, 29, 22, 0), 0)},
        {Date(2002, 12, 7, 6, 0, 12, 5), 0, WithWeekday(Date(2002, 12, 7, 6, 0, 12, 5), 6)},
    };
    // Minutes carry across days and back: 23:45 on 31 December 2002 plus 30 gives 00:15 on
    // Wednesday (3) 1 January. 1440 minutes from 28 February 2004 land on the leap day. Inputs
    // start with weekday 0, so the weekday is recomputed here too.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.count << " min");
        SYSTEMTIME t = c.from;
        AddMinutes(&t, c.count);
        EXPECT_EQ(t, c.expected);
    }
}

TEST(DayComparisons, CompareDaysIgnoresTheTimeAndCompareSystemTimesDoesNot) {
    SYSTEMTIME morning = Date(2002, 12, 7, 8, 0);
    SYSTEMTIME evening = Date(2002, 12, 7, 20, 0);
    SYSTEMTIME nextDay = Date(2002, 12, 8, 0, 0);
    EXPECT_EQ(CompareDays(&morning, &evening), 0);
    // CompareSystemTimes returns -1, 0 or 1 using the full time, while CompareDays uses only the
    // date, so 08:00 and 20:00 on one day compare equal.
    EXPECT_EQ(CompareSystemTimes(&morning, &evening), -1);
    EXPECT_EQ(CompareSystemTimes(&evening, &morning), 1);
    EXPECT_EQ(CompareSystemTimes(&evening, &evening), 0);
    EXPECT_EQ(CompareDays(&evening, &nextDay), -1);
    EXPECT_EQ(CompareDays(&nextDay, &morning), 1);
    EXPECT_EQ(IsSameDay(&morning, &evening), 1);
    EXPECT_EQ(IsSameDay(&evening, &nextDay), 0);

    SYSTEMTIME lastMillisecond = Date(2002, 12, 7, 20, 0, 0, 1);
    EXPECT_EQ(CompareSystemTimes(&evening, &lastMillisecond), -1) << "compared at full precision";
}

TEST(DayClassification, LeapYearsValidYearsAndJulianDays) {
    for (auto [year, leap] : {std::pair{1900, 0}, {2000, 1}, {2004, 1}, {2100, 0}, {2001, 0}, {1600, 1}}) {
        // Century years are leap only when divisible by 400: 1900 and 2100 are not, while 1600 and
        // 2000 are.
        EXPECT_EQ(IsLeapYear(year), leap) << year;
    }
    for (auto [year, valid] : {std::pair<WORD, int>{1899, 0}, {1900, 1}, {2999, 1}, {3000, 0}, {4501, 0}}) {
        SYSTEMTIME t = Date(year, 1, 1);
        // The rows accept 1900 to 2999 and reject 1899, 3000 and the no-date year 4501.
        EXPECT_EQ(IsValidYear(&t), valid) << year;
    }
    SYSTEMTIME j2000 = Date(2000, 1, 1, 23, 59);
    // The time of day is ignored: 23:59 on 1 January 2000 still gives 2451545.
    EXPECT_EQ(JulianDayNumber(&j2000), 2451545);
    SYSTEMTIME gregorianStart = Date(1601, 1, 1);
    EXPECT_EQ(JulianDayNumber(&gregorianStart), 2305814);
}

TEST(IsoWeekNumber, YearBoundaries) {
    struct Case {
        SYSTEMTIME date;
        int week;
    } const cases[] = {
        {Date(2014, 12, 29), 1},   // Monday of week 1 of 2015
        {Date(2020, 12, 31), 53},  // 2020 began on a Wednesday and is leap
        {Date(2021, 1, 1), 53},
        {Date(2021, 1, 3), 53},
        {Date(2021, 1, 4), 1},
        {Date(2022, 1, 1), 52},
        {Date(2023, 1, 1), 52},
        {Date(2016, 1, 1), 53},
        {Date(2015, 12, 31), 53},  // 2015 began on a Thursday
        {Date(2019, 12, 30), 1},
        {Date(2002, 12, 7), 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date);
        // The rows sit at year ends, where a date can belong to the next or previous ISO year: 29
        // December 2014 is week 1, and 1 January 2021 is week 53.
        EXPECT_EQ(IsoWeekNumber(&c.date), c.week);
    }
}

TEST(IsAnniversaryInRange, RangesAcrossMonthsAndYears) {
    struct Case {
        const char* what;
        SYSTEMTIME anniversary, start, end;
        int expected;
    } const cases[] = {
        {"found with the second year", Date(1970, 1, 2), Date(2001, 12, 29), Date(2002, 1, 4, 23, 59, 59), 1},
        {"before the range", Date(1970, 12, 28), Date(2001, 12, 29), Date(2002, 1, 4, 23, 59, 59), 0},
        {"another month", Date(1970, 3, 15), Date(2001, 12, 29), Date(2002, 1, 4, 23, 59, 59), 0},
        {"first day", Date(1980, 12, 29), Date(2001, 12, 29), Date(2002, 1, 4, 23, 59, 59), 1},
        {"last day, range ending at midnight", Date(1980, 1, 4), Date(2001, 12, 29), Date(2002, 1, 4), 1},
        {"after the range", Date(1980, 1, 5), Date(2001, 12, 29), Date(2002, 1, 4, 23, 59, 59), 0},
        {"inside one month", Date(1990, 6, 10), Date(2002, 6, 7), Date(2002, 6, 13, 23, 59, 59), 1},
        {"29 February in a leap year", Date(1988, 2, 29), Date(2004, 2, 26), Date(2004, 3, 3, 23, 59, 59), 1},
        {"29 February in a common year", Date(1988, 2, 29), Date(2003, 2, 26), Date(2003, 3, 4, 23, 59, 59), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILETIME startFt{};
        FILETIME endFt{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.start, &startFt));
        ASSERT_TRUE(SystemTimeToFileTime(&c.end, &endFt));
        // Both the SYSTEMTIME and FILETIME forms of the range are passed. A range across the new
        // year finds 2 January in its second year. A range ending at midnight still includes its
        // last day. 29 February matches only in a leap year.
        EXPECT_EQ(IsAnniversaryInRange(&c.anniversary, &c.start, &startFt, &c.end, &endFt), c.expected);
    }
}

}  // namespace
