// DATE <-> calendar conversions and BSTR handling.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/poom.h"

namespace {

// The day of week is left 0; the round-trip tests do not read it.
SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return SYSTEMTIME{static_cast<WORD>(y), static_cast<WORD>(mo), 0, static_cast<WORD>(d),
                      static_cast<WORD>(h), static_cast<WORD>(mi), static_cast<WORD>(s), static_cast<WORD>(ms)};
}

// A DATE counts days from 1899-12-30, and weekdays count from 0 for Sunday, so the epoch is a
// Saturday (6). For -1.25 the whole part picks 29 December and the .25 counts forward to 06:00.
TEST(VariantTime, KnownDates) {
    struct Case {
        DATE date;
        SYSTEMTIME expected;
        WORD dayOfWeek;
        const char* what;
    } cases[] = {
        {0.0, Make(1899, 12, 30), 6, "the epoch"},
        {2.0, Make(1900, 1, 1), 1, "1900 is not a leap year here"},
        {-1.25, Make(1899, 12, 29, 6), 5, "before the epoch the fraction still counts forward"},
        {37597.5, Make(2002, 12, 7, 12), 6, "noon"},
        {949998.0, Make(4501, 1, 1), 6, "NoDate"},
        {-657434.0, Make(100, 1, 1), 5, "first day of the range"},
        {2958465.0 + 86399.0 / 86400.0, Make(9999, 12, 31, 23, 59, 59), 5, "last second of the range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UDATE u{};
        ASSERT_EQ(VarUdateFromDate(c.date, 0, &u), S_OK);
        EXPECT_EQ(u.st.wYear, c.expected.wYear);
        EXPECT_EQ(u.st.wMonth, c.expected.wMonth);
        EXPECT_EQ(u.st.wDay, c.expected.wDay);
        EXPECT_EQ(u.st.wHour, c.expected.wHour);
        EXPECT_EQ(u.st.wMinute, c.expected.wMinute);
        EXPECT_EQ(u.st.wSecond, c.expected.wSecond);
        EXPECT_EQ(u.st.wDayOfWeek, c.dayOfWeek);
        DATE back = 0;
        ASSERT_EQ(VarDateFromUdate(&u, 0, &back), S_OK);
        // Converting back must give exactly the same DATE.
        EXPECT_DOUBLE_EQ(back, c.date);
    }
}

// Day by day from 1600-01-01, at 18:00 each time: the weekday must advance by one, the day or
// month must step on, the day of year must reset on 1 January, and SystemTimeToVariantTime must
// give the same DATE back.
TEST(VariantTime, EveryDayOfFourCenturiesRoundTrips) {
    UDATE previous{};
    ASSERT_EQ(VarUdateFromDate(-109574.0, 0, &previous), S_OK);  // 1600-01-01
    for (DATE day = -109573.0; day <= 36525.0 * 3; day += 1.0) {
        // Before the epoch the time of day is subtracted: 18:00 of day -3 is -3.75.
        DATE evening = day >= 0 ? day + 0.75 : day - 0.75;
        UDATE u{};
        ASSERT_EQ(VarUdateFromDate(evening, 0, &u), S_OK) << day;
        ASSERT_EQ(u.st.wHour, 18) << day;
        ASSERT_EQ(u.st.wDayOfWeek, (previous.st.wDayOfWeek + 1) % 7) << day;
        bool nextDay = u.st.wDay == previous.st.wDay + 1 && u.st.wMonth == previous.st.wMonth;
        // The % 12 + 1 lets December roll over to January.
        bool nextMonth = u.st.wDay == 1 && (u.st.wMonth == previous.st.wMonth % 12 + 1);
        ASSERT_TRUE(nextDay || nextMonth) << day;
        ASSERT_EQ(u.wDayOfYear, u.st.wMonth == 1 && u.st.wDay == 1 ? 1 : previous.wDayOfYear + 1) << day;
        DATE back = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&u.st, &back));
        ASSERT_DOUBLE_EQ(back, evening) << day;
        previous = u;
    }
}

TEST(VariantTime, TimesSurviveTheRoundTripToTheMillisecond) {
    for (SYSTEMTIME st : {Make(2002, 12, 7, 23, 59, 59), Make(2002, 12, 1, 0, 0, 0), Make(1850, 3, 1, 13, 7, 5, 250),
                          Make(2038, 1, 19, 3, 14, 7, 999)}) {
        DATE date = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&st, &date));
        SYSTEMTIME back{};
        ASSERT_TRUE(VariantTimeToSystemTime(date, &back));
        EXPECT_EQ(back.wHour, st.wHour);
        EXPECT_EQ(back.wMinute, st.wMinute);
        EXPECT_EQ(back.wSecond, st.wSecond);
        EXPECT_EQ(back.wMilliseconds, st.wMilliseconds);
        EXPECT_EQ(back.wDay, st.wDay);
    }
}

// One day past either end of the range, a huge value and NaN are all refused. So are SYSTEMTIMEs
// for 29 February in a non-leap year, month 13, a year below 100, hour 24, day 0 and minute 60,
// and a null output gives E_POINTER.
TEST(VariantTime, RejectsWhatIsNotADate) {
    UDATE u{};
    for (DATE bad : {-657435.0, 2958466.0, 1e300, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(VarUdateFromDate(bad, 0, &u), E_INVALIDARG) << bad;
    DATE date = 0;
    for (SYSTEMTIME bad : {Make(2003, 2, 29), Make(2002, 13, 1), Make(99, 12, 31), Make(2002, 1, 1, 24),
                           Make(2002, 1, 0), Make(2002, 1, 1, 0, 60)})
        EXPECT_FALSE(SystemTimeToVariantTime(&bad, &date));
    EXPECT_EQ(VarUdateFromDate(0.0, 0, nullptr), E_POINTER);
}

// A BSTR keeps its length apart from its text, so an embedded NUL is counted and a terminator
// still follows. An allocation without a source has the given length with a zero first unit, and a
// null BSTR has length 0 and can be freed.
TEST(Bstr, KeepsLengthAndText) {
    BSTR text = SysAllocString(u"Dentist");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 7u);
    EXPECT_EQ(std::u16string(text), u"Dentist");
    SysFreeString(text);

    const char16_t withNul[] = {u'a', 0, u'b'};
    BSTR binary = SysAllocStringLen(withNul, 3);
    EXPECT_EQ(SysStringLen(binary), 3u);
    EXPECT_EQ(binary[2], u'b');
    EXPECT_EQ(binary[3], 0);
    SysFreeString(binary);

    BSTR zeroed = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(SysStringLen(zeroed), 4u);
    EXPECT_EQ(zeroed[0], 0);
    SysFreeString(zeroed);

    BSTR empty = SysAllocString(u"");
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

}  // namespace
