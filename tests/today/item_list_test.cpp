// The Today window's item list: stacking, the scroll bar when the items
// overflow the screen, the refresh query every 2 s and scrolling.
#include <gtest/gtest.h>

#include "platform/window.h"
#include "platform/window_host.h"
#include "today/screen/scroll_bar.h"
#include "today/today_fixture.h"

namespace {

// Compares each edge separately, so a failure names the edge that differs.
void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

using TodayItemList = TodayScreenTest;

// The items are 50 and 100 pixels high, 150 in all, which fits the 320-pixel screen. So there is
// no scroll bar and both are 240 wide, each starting where the one before ends.
TEST_F(TodayItemList, ItemsStackInTheirOrderAcrossTheClientWidth) {
    HWND host = AddHostItem(50);
    FakeItem item;
    AddFakeItem(item, 100);
    ExpectRect(PlaceOf(host), {0, 0, 240, 50});
    ExpectRect(PlaceOf(item.window), {0, 50, 240, 150});
    EXPECT_FALSE(TodayHasScrollBar());
}

// The items are 400 and 100 pixels high, 500 in all, which exceeds 320, so the scroll bar appears
// and the client area narrows by its width.
TEST_F(TodayItemList, OverflowGivesTheScrollBarAndFittingAgainTakesItAway) {
    HWND filler = AddHostItem(400);
    FakeItem item;
    AddFakeItem(item, 100);
    ASSERT_TRUE(TodayHasScrollBar());
    RECT client{};
    GetClientRect(today_.Handle(), &client);
    EXPECT_EQ(client.right, 240 - GetSystemMetrics(SM_CXVSCROLL));
    // The items narrow with the client area, as the plug-in's layout expects.
    ExpectRect(PlaceOf(item.window), {0, 400, 227, 500});

    // The window is destroyed and also removed from the list, after which the remaining 100 pixels
    // fit. The bar goes away and the item returns to the top at full width.
    DestroyWindow(filler);
    today_.Items().Remove(filler);
    EXPECT_FALSE(TodayHasScrollBar());
    ExpectRect(PlaceOf(item.window), {0, 0, 240, 100});
}

// 220 + 100 is exactly 320, so only a list taller than the screen gets the bar.
TEST_F(TodayItemList, ExactlyFillingTheScreenNeedsNoScrollBar) {
    AddHostItem(220);
    FakeItem item;
    AddFakeItem(item, 100);
    EXPECT_FALSE(TodayHasScrollBar());
}

// The first query comes exactly one period after the item is added. When it answers 180, the item
// grows and the host item below moves to 180..210. Two more periods bring the count to 3 queries.
TEST_F(TodayItemList, TheRefreshQueryEveryTwoSecondsResizesOnANewHeight) {
    FakeItem item;
    item.wantedHeight = 180;
    AddFakeItem(item, 100);
    HWND below = AddHostItem(30);

    RunFor(kRefreshPeriodMs - 1);
    EXPECT_EQ(item.queries, 0);
    ExpectRect(PlaceOf(item.window), {0, 0, 240, 100});

    RunFor(1);
    EXPECT_EQ(item.queries, 1);
    ExpectRect(PlaceOf(item.window), {0, 0, 240, 180});
    ExpectRect(PlaceOf(below), {0, 180, 240, 210});

    RunFor(2 * kRefreshPeriodMs);
    EXPECT_EQ(item.queries, 3);
}

// A query that reports no change is ignored even though a new height was written, so the item
// stays 100 high.
TEST_F(TodayItemList, AnUnchangedAnswerLeavesTheHeightAlone) {
    FakeItem item;
    item.wantedHeight = 180;
    item.answer = false;  // writes the new cyp, yet says nothing changed
    AddFakeItem(item, 100);
    RunFor(kRefreshPeriodMs);
    EXPECT_EQ(item.queries, 1);
    ExpectRect(PlaceOf(item.window), {0, 0, 240, 100});
}

// At 400 the item overflows the screen and gains the bar, and shrinking it to 200 removes the bar
// at the next query.
TEST_F(TodayItemList, AnItemGrowingPastTheScreenBringsTheScrollBar) {
    FakeItem item;
    item.wantedHeight = 400;
    AddFakeItem(item, 100);
    EXPECT_FALSE(TodayHasScrollBar());
    RunFor(kRefreshPeriodMs);
    EXPECT_TRUE(TodayHasScrollBar());
    item.wantedHeight = 200;
    RunFor(kRefreshPeriodMs);
    EXPECT_FALSE(TodayHasScrollBar());
}

// The host item carries a FakeItem pointer in GWL_USERDATA, yet it gets no cache clear. So that
// pointer alone does not make the list treat a window as a plug-in item.
TEST_F(TodayItemList, ClearingCachesReachesThePluginItemsOnly) {
    FakeItem hostLike;
    HWND host = AddHostItem(40);
    SetWindowLongPtrW(host, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&hostLike));
    FakeItem item;
    AddFakeItem(item, 100);
    today_.Items().ClearCaches();
    EXPECT_EQ(item.cacheClears, 1);
    EXPECT_EQ(hostLike.cacheClears, 0);
}

// The list is 600 high (500 + 100) on a 320 screen, so the offset clamps at 280. The filler then
// spans -280..220 and the item 220..320, and a large negative scroll clamps at 0.
TEST_F(TodayItemList, ScrollingStaysWithinTheList) {
    HWND filler = AddHostItem(500);
    FakeItem item;
    AddFakeItem(item, 100);
    ItemList& items = today_.Items();
    items.ScrollBy(1000);
    EXPECT_EQ(items.ScrollOffset(), 600 - 320);
    ExpectRect(PlaceOf(filler), {0, -280, 227, 220});
    ExpectRect(PlaceOf(item.window), {0, 220, 227, 320});
    items.ScrollBy(-5000);
    EXPECT_EQ(items.ScrollOffset(), 0);
}

// The list is 1000 high (900 + 100). x = 234 falls inside the bar's 227..240 strip, and a tap at y
// = 310 lies below the thumb, so it pages down by less than one screen height.
TEST_F(TodayItemList, TheStylusPagesAndDragsTheScrollBar) {
    AddHostItem(900);
    FakeItem item;
    AddFakeItem(item, 100);
    ItemList& items = today_.Items();
    RunUntilIdle();

    // Below the thumb: one page down.
    InjectPenDown(234, 310);
    InjectPenUp(234, 310);
    RunUntilIdle();
    int paged = items.ScrollOffset();
    EXPECT_GT(paged, 200);
    EXPECT_LT(paged, 320);

    // The thumb dragged to the bottom: the end of the list.
    RECT bar{227, 0, 240, 320};
    // The thumb's position comes from the same computation the bar uses, and the pen lands 5
    // pixels inside it.
    InjectPenDown(234, ComputeScrollBar(bar, 1000, 320, paged).thumb.top + 5);
    InjectPenMove(234, 319);
    // Moving past the screen is clipped, so the drag ends at the maximum offset of 1000 - 320 =
    // 680.
    InjectPenMove(234, 600);  // clipped to the screen
    InjectPenUp(234, 600);
    RunUntilIdle();
    EXPECT_EQ(items.ScrollOffset(), 1000 - 320);
}

}  // namespace
