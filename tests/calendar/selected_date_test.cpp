// The selected date follows the clock when set to today and keeps its time
// of day when stepped.
#include <gtest/gtest.h>

#include "calendar/calendar_test_util.h"
#include "plugin/calendar/selected_date.h"
#include "support/virtual_clock.h"

namespace {

TEST(SelectedDate, TodayThenStepsAcrossTheYear) {
    VirtualClock clock(2002, 12, 31, 21, 15);
    SelectToday();
    EXPECT_EQ(GetSelectedYear(), 2002);
    EXPECT_EQ(GetSelectedMonth(), 12);
    EXPECT_EQ(GetSelectedDay(), 31);

    SelectNextDay();
    SYSTEMTIME selected{};
    GetSelectedDate(&selected);
    SYSTEMTIME expected = Date(2003, 1, 1, 21, 15);
    expected.wDayOfWeek = 3;
    EXPECT_EQ(selected, expected);

    SelectPreviousDay();
    SelectPreviousDay();
    EXPECT_EQ(GetSelectedDay(), 30);
    EXPECT_EQ(GetSelectedMonth(), 12);

    GetSelectedDate(nullptr);  // copies nothing, and does not fault
}

TEST(SelectedDate, SetCopiesTheWholeRecord) {
    SYSTEMTIME chosen = Date(2004, 2, 29, 13, 5, 7, 9);
    chosen.wDayOfWeek = 0;
    SetSelectedDate(&chosen);
    SYSTEMTIME selected{};
    GetSelectedDate(&selected);
    EXPECT_EQ(selected, chosen);
}

}  // namespace
