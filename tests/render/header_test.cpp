// The header row and the paint pass around it: the host's background, the
// images in their rectangles, the week number, the date text or the name,
// and the separator line.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/icons.h"
#include "plugin/render/item_bitmap.h"
#include "plugin/render/layout.h"
#include "render/render_fixture.h"

namespace {

using RenderHeader = RenderTest;

// Builds a 09:00 SYSTEMTIME with the day-of-week field left at 0, passes it through AddDays with
// an offset of zero, and stores the result as the selected date.
void SelectDate(WORD year, WORD month, WORD day) {
    SYSTEMTIME date{year, month, 0, day, 9, 0, 0, 0};
    AddDays(&date, 0);
    SetSelectedDate(&date);
}

// Keeps the recorded calls made on one window under one call name, in recorded order, so the tests
// can index them by draw order.
std::vector<GdiRecord> OnWindow(const std::vector<GdiRecord>& records, HWND window, const char* call) {
    std::vector<GdiRecord> found;
    for (const GdiRecord& record : records)
        if (record.window == window && record.call == call) found.push_back(record);
    return found;
}

}  // namespace

TEST_F(RenderHeader, ImagesSitAtTheirRectangles) {
    ASSERT_TRUE(Initialize());
    const std::vector<GdiRecord> draws = OnWindow(RecordPaint(), item_, "ImageList_Draw");
    struct Expected {
        int image;
        LONG x;
    };
    // Each entry is the image index and left edge of one draw, in draw order: the logo at x 0,
    // then one image per button rectangle from x 130 to 222. The fourth button at x 186 shows
    // image 14, and the last two show 4 and 5.
    const Expected expected[] = {{0, 0}, {1, 130}, {2, 150}, {3, 168}, {14, 186}, {4, 204}, {5, 222}};
    ASSERT_EQ(draws.size(), std::size(expected));
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].imageList, HeaderImageList());
        EXPECT_EQ(draws[i].imageIndex, expected[i].image);
        EXPECT_EQ(draws[i].rect.left, expected[i].x);
        EXPECT_EQ(draws[i].rect.top, 1);
        EXPECT_EQ(draws[i].flags, ILD_TRANSPARENT);
    }
}

TEST_F(RenderHeader, NameForTodayAndCentredDateForOtherDays) {
    struct Case {
        WORD year, month, day;
        const char16_t* text;
        UINT flags;
    };
    // On 14 December 2026 the expected text is drawn without DT_CENTER. On other days the date is
    // drawn as month/day/year and centred.
    const Case cases[] = {
        {2026, 12, 14, u"Daybrite", DT_SINGLELINE | DT_NOPREFIX},
        {2026, 12, 15, u"12/15/2026", DT_SINGLELINE | DT_NOPREFIX | DT_CENTER},
        {2027, 1, 4, u"1/4/2027", DT_SINGLELINE | DT_NOPREFIX | DT_CENTER},
    };
    ASSERT_TRUE(Initialize());
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        SelectDate(c.year, c.month, c.day);
        const GdiRecord text = TextCall(RecordPaint(), c.text);
        EXPECT_EQ(text.window, item_);
        EXPECT_EQ(text.flags, c.flags);
        // The rectangle is the same in every case, 30..129 across and 2..19 down, so only the
        // flags tell the two kinds of text apart.
        EXPECT_EQ(text.rect.left, 30);
        EXPECT_EQ(text.rect.top, 2);
        EXPECT_EQ(text.rect.right, 129);
        EXPECT_EQ(text.rect.bottom, 19);
        EXPECT_EQ(text.textColor, kHostText);
        EXPECT_EQ(text.bkMode, TRANSPARENT);
        EXPECT_EQ(text.font.height, 13);
        EXPECT_EQ(text.font.weight, 700);
    }
}

TEST_F(RenderHeader, WeekNumberStacksItsDigits) {
    struct Digit {
        const char16_t* text;
        RECT rect;
    };
    struct Case {
        WORD year, month, day;
        std::vector<Digit> digits;
    };
    // A one-digit week number is drawn once in 5..19. Two digits are stacked: the first in 1..10,
    // the second in 9..19. For 18 March 2026 that gives "1" above "2".
    const Case cases[] = {
        {2026, 1, 27, {{u"5", {21, 5, 26, 19}}}},
        {2026, 3, 18, {{u"1", {21, 1, 26, 10}}, {u"2", {21, 9, 26, 19}}}},
        {2026, 12, 31, {{u"5", {21, 1, 26, 10}}, {u"3", {21, 9, 26, 19}}}},
    };
    ASSERT_TRUE(Initialize());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        SelectDate(c.year, c.month, c.day);
        std::vector<GdiRecord> digits;
        // Week digits are told apart from other text by their left edge of 21, just right of the
        // logo's 0..21 rectangle.
        for (const GdiRecord& text : OnWindow(RecordPaint(), item_, "DrawTextW"))
            if (text.rect.left == 21) digits.push_back(text);
        ASSERT_EQ(digits.size(), c.digits.size());
        for (size_t i = 0; i < digits.size(); ++i) {
            EXPECT_EQ(Narrow(digits[i].text), Narrow(c.digits[i].text));
            EXPECT_EQ(digits[i].rect.top, c.digits[i].rect.top);
            EXPECT_EQ(digits[i].rect.right, c.digits[i].rect.right);
            EXPECT_EQ(digits[i].rect.bottom, c.digits[i].rect.bottom);
            EXPECT_EQ(digits[i].flags, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
            EXPECT_EQ(digits[i].textColor, 0x800000u);
            EXPECT_EQ(digits[i].font.height, 11);
            EXPECT_EQ(digits[i].font.weight, 700);
        }
    }

    // With showWeekNumber off, no text may start at x 21.
    EditSettings([](Settings& s) { s.showWeekNumber = 0; });
    for (const GdiRecord& text : OnWindow(RecordPaint(), item_, "DrawTextW"))
        EXPECT_NE(text.rect.left, 21) << "no week number while it is off";
}

TEST_F(RenderHeader, PaintPassDrawsHeaderSeparatorAndLinesInOrder) {
    ASSERT_TRUE(Initialize());
    // Setting the flag before painting shows that a paint pass clears it.
    repaintPending = true;
    const std::vector<GdiRecord> records = RecordPaint();
    EXPECT_FALSE(repaintPending);

    // The separator is the only polyline on the item: it runs from (2, 20) to (238, 20) in the
    // host's separator colour.
    const std::vector<GdiRecord> lines = OnWindow(records, item_, "Polyline");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 2u);
    EXPECT_EQ(lines[0].points[0].x, 2);
    EXPECT_EQ(lines[0].points[0].y, 20);
    EXPECT_EQ(lines[0].points[1].x, 238);
    EXPECT_EQ(lines[0].points[1].y, 20);
    EXPECT_EQ(lines[0].penColor, kHostSeparator);

    // The lines area reaches the window in one blit, after everything else.
    const std::vector<GdiRecord> blits = OnWindow(records, item_, "BitBlt");
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].sourceDc, GetItemDC());
    EXPECT_EQ(blits[0].rect.top, 21);
    EXPECT_EQ(blits[0].rect.right, 240);
    // The copy starts at row 21 in both source and destination, and its bottom must be 21 + 128 -
    // 19, which is 130.
    EXPECT_EQ(blits[0].rect.bottom, 21 + 128 - 19);
    EXPECT_EQ(blits[0].source.y, 21);
    // The copy must be the last recorded call, so nothing drawn later can paint over the lines
    // area.
    EXPECT_EQ(records.back().call, "BitBlt");

    // On the screen: the separator, the host's background around it.
    EXPECT_EQ(ItemPixel(2, 20), kHostSeparator);
    EXPECT_EQ(ItemPixel(237, 20), kHostSeparator);
    EXPECT_EQ(ItemPixel(1, 20), kHostBackground);
    EXPECT_EQ(ItemPixel(238, 20), kHostBackground);
    EXPECT_EQ(ItemPixel(120, 10), kHostBackground);
    EXPECT_EQ(ItemPixel(120, 40), kHostBackground);
}
