// The theme as items meet it: colours by id, and a background that is a
// picture rather than a flat colour, lining up wherever it is painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/gdi.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "today/screen/theme.h"
#include "today/today_fixture.h"

namespace {

// Sums the three channels, giving 0 to 765. It is used only to compare two colours: the higher sum
// is the lighter one.
int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

using TodayTheme = TodayScreenTest;

// Each id goes in wParam of TODAYM_GETCOLOR, and the colour comes back as the LRESULT cast to
// COLORREF.
TEST_F(TodayTheme, AnswersColoursByIdWithTextColourForUnknownIds) {
    auto ask = [&](DWORD id) {
        return static_cast<COLORREF>(SendMessageW(today_.Handle(), TODAYM_GETCOLOR, id, 0));
    };
    EXPECT_EQ(ask(TODAYCOLOR_TEXT), RGB(0, 0, 0));
    EXPECT_EQ(ask(TODAYCOLOR_HIGHLIGHTEDTEXT), RGB(255, 255, 255));
    EXPECT_NE(ask(TODAYCOLOR_HIGHLIGHT), ask(TODAYCOLOR_HIGHLIGHTEDTEXT));
    // An id outside the known set gets the same answer as TODAYCOLOR_TEXT.
    EXPECT_EQ(ask(0x10000099), RGB(0, 0, 0));

    // The separator must be a mid grey: three equal channels, each strictly between 96 and 176.
    COLORREF separator = ask(TODAYCOLOR_SEPARATOR);
    EXPECT_EQ(GetRValue(separator), GetGValue(separator));
    EXPECT_EQ(GetGValue(separator), GetBValue(separator));
    EXPECT_GT(GetRValue(separator), 96);
    EXPECT_LT(GetRValue(separator), 176);
}

// A 32 x 32 block of a 320-high screen must show at least three distinct colours, which rules out
// a flat fill. Row 0 must be brighter than row 319, so the gradient darkens downward.
TEST(TodayWatermark, IsALightGradientWithAPattern) {
    std::set<COLORREF> colours;
    for (int y = 100; y < 132; ++y) {
        for (int x = 0; x < 32; ++x) colours.insert(WatermarkColorAt(x, y, 320));
    }
    EXPECT_GE(colours.size(), 3u) << "a flat background";
    EXPECT_GT(Brightness(WatermarkColorAt(3, 0, 320)), Brightness(WatermarkColorAt(3, 319, 320)));
    // Light everywhere, so black text on it stays readable.
    for (int y = -50; y < 400; y += 7) {
        for (int x = 0; x < 240; x += 5) {
            COLORREF c = WatermarkColorAt(x, y, 320);
            ASSERT_GE(std::min({GetRValue(c), GetGValue(c), GetBValue(c)}), 200) << x << "," << y;
        }
    }
}

// The header strip (item rows 0 to 20) is painted through the item's window DC and the rest (rows
// 21 to 99) into a memory DC. Both must match the picture at the item's screen position, so the
// offset has to come from the hwnd in the info, not from the DC.
TEST_F(TodayTheme, TheBackgroundLinesUpInWindowAndOffScreenDcs) {
    AddHostItem(50);
    FakeItem item;
    AddFakeItem(item, 100);  // at screen y 50
    RunUntilIdle();

    HDC windowDc = GetDC(item.window);
    // The rectangle is in the item's client coordinates; the hwnd field says where those lie on
    // the screen.
    TODAYDRAWWATERMARKINFO header{windowDc, {0, 0, 240, 21}, item.window};
    EXPECT_TRUE(SendMessageW(today_.Handle(), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&header)));
    ReleaseDC(item.window, windowDc);

    HDC memory = CreateCompatibleDC(nullptr);
    // A memory DC belongs to no window, so only `item.window` in the info can place these 100 rows
    // at screen y 50.
    HBITMAP surface = CreateCompatibleBitmap(memory, 240, 100);
    HGDIOBJ previous = SelectObject(memory, surface);
    TODAYDRAWWATERMARKINFO lines{memory, {0, 21, 240, 100}, item.window};
    EXPECT_TRUE(SendMessageW(today_.Handle(), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&lines)));
    // The pixels are read while the bitmap is still alive, before it is selected out and deleted.
    PixelImage offScreen = ReadSurfacePixels(surface);
    SelectObject(memory, previous);
    DeleteObject(surface);
    DeleteDC(memory);

    for (int x : {0, 7, 119, 239}) {
        for (int y : {0, 10, 20}) {
            SCOPED_TRACE(testing::Message() << "window DC at " << x << "," << y);
            // A window DC paints onto the screen, so item row y is screen row 50 + y. For example,
            // item (7, 10) is compared with the picture at (7, 60).
            EXPECT_EQ(GetScreenPixel(x, 50 + y), WatermarkColorAt(x, 50 + y, 320));
        }
        for (int y : {21, 22, 60, 99}) {
            SCOPED_TRACE(testing::Message() << "off-screen at " << x << "," << y);
            // Pixel (x, y) of the memory bitmap must carry the colour of screen row 50 + y: the
            // same offset as the window DC, although this DC has no screen position.
            EXPECT_EQ(offScreen.At(x, y), WatermarkColorAt(x, 50 + y, 320));
        }
    }
    // Pixel (5, 5) lies above the rectangle's top of 21, and the test expects it to keep RGB(0, 0,
    // 0), so painting must be clipped to the given rectangle.
    EXPECT_EQ(offScreen.At(5, 5), RGB(0, 0, 0)) << "painted outside the rectangle";
}

// Painting the same memory DC twice, the second time over 400 rows, must leave one continuous
// picture. With the item at screen y 50, the rows cover screen rows 50 to 449.
TEST_F(TodayTheme, AnAreaReachingPastTheScreensEdgeGetsTheSameBackground) {
    AddHostItem(50);
    FakeItem item;
    AddFakeItem(item, 100);  // at screen y 50
    RunUntilIdle();

    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateCompatibleBitmap(memory, 240, 400);
    HGDIOBJ previous = SelectObject(memory, surface);
    // Once inside the screen, then reaching 130 pixels below its bottom.
    for (RECT rect : {RECT{0, 0, 240, 100}, RECT{0, 0, 240, 400}}) {
        TODAYDRAWWATERMARKINFO info{memory, rect, item.window};
        EXPECT_TRUE(SendMessageW(today_.Handle(), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info)));
    }
    PixelImage offScreen = ReadSurfacePixels(surface);
    SelectObject(memory, previous);
    DeleteObject(surface);
    DeleteDC(memory);
    // Every pixel: the picture is built a weave period at a time.
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 240; ++x) {
            // Stops at the first mismatch, so a wrong picture yields one message instead of up to
            // 96000 (240 x 400).
            if (offScreen.At(x, y) != WatermarkColorAt(x, 50 + y, 320)) {
                ADD_FAILURE() << "first difference at " << x << "," << y;
                return;
            }
        }
    }
}

// The only item is 100 rows tall, so rows 100, 200 and 319 lie below every item. Whatever the
// screen shows there was painted by the Today window itself.
TEST_F(TodayTheme, TheTodayWindowPaintsTheBackgroundBelowTheItems) {
    FakeItem item;
    AddFakeItem(item, 100);
    RunUntilIdle();
    for (int y : {100, 200, 319}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(GetScreenPixel(17, y), WatermarkColorAt(17, y, 320));
    }
}

// A 600-row host item is taller than the 320-row screen, so the Today window gets a vertical
// scroll bar. With the 13-pixel bar metric, the bar spans x 227 to 239, which puts x 235 inside it
// and x 100 on the background.
TEST_F(TodayTheme, TheScrollBarIsDrawnBesideTheClientArea) {
    AddHostItem(600);
    RunUntilIdle();
    // The strip right of the client area is the bar; left of it, the background.
    EXPECT_NE(GetScreenPixel(235, 300), WatermarkColorAt(235, 300, 320));
    EXPECT_EQ(GetScreenPixel(100, 300), WatermarkColorAt(100, 300, 320));
}

}  // namespace
