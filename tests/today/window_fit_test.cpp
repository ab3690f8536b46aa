// The desktop window: whole multiples of the device's pixels, the first
// window's size and place, and the placement kept between sessions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_device.h"
#include "today/screen/window_fit.h"
#include "today/screen/window_state.h"

namespace {

// The device screen in device pixels; every fit below is measured against it.
constexpr SIZE kScreen{240, 320};

// Each row checks that scale is the largest whole n with 240n within the width and 320n within the
// height. For 500 x 700, n is 2, giving a 480 x 640 picture at left (500 - 480) / 2 = 10 and top
// (700 - 640) / 2 = 30. For 2000 x 700 the height allows only 2, so left is (2000 - 480) / 2 =
// 760. A window smaller than the screen gets scale 1 with the picture at the origin, overhanging
// the window.
TEST(WindowFit, ThePictureIsTheLargestWholeMultipleCentredInTheWindow) {
    struct Row {
        const char* what;
        SIZE window;
        int scale;
        RECT picture;
    };
    const Row rows[] = {
        {"exactly twice", {480, 640}, 2, {0, 0, 480, 640}},
        {"a little more than twice: centred", {500, 700}, 2, {10, 30, 490, 670}},
        {"wide: the height decides", {2000, 700}, 2, {760, 30, 1240, 670}},
        {"seven times and more", {1700, 2300}, 7, {10, 30, 1690, 2270}},
        {"smaller than the screen: one, cut off", {200, 300}, 1, {0, 0, 240, 320}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WindowFit fit = FitScreenInWindow(kScreen, row.window);
        EXPECT_EQ(fit.scale, row.scale);
        EXPECT_EQ(fit.picture.left, row.picture.left);
        EXPECT_EQ(fit.picture.top, row.picture.top);
        EXPECT_EQ(fit.picture.right, row.picture.right);
        EXPECT_EQ(fit.picture.bottom, row.picture.bottom);
    }
}

// With scale 2 at (10, 30), a window point maps to ((x - 10) / 2, (y - 30) / 2) rounded down, so
// (13, 33) becomes (1, 1). WindowToScreen gives nothing outside the picture. The clipped form
// clamps instead: (9, 100) becomes (0, 35), and (100, 670) becomes (45, 319), because row 320 is
// clamped to 319.
TEST(WindowFit, PointerPositionsBecomeScreenPixels) {
    const WindowFit fit = FitScreenInWindow(kScreen, {500, 700});  // x2 at (10, 30)
    struct Row {
        const char* what;
        POINT at;
        std::optional<POINT> pen;  // where a press lands
        POINT clipped;             // where a dragged pen is
    };
    const Row rows[] = {
        {"the first pixel", {10, 30}, POINT{0, 0}, {0, 0}},
        {"the second half of a pixel", {13, 33}, POINT{1, 1}, {1, 1}},
        {"the last pixel", {489, 669}, POINT{239, 319}, {239, 319}},
        {"left of the picture", {9, 100}, std::nullopt, {0, 35}},
        {"below the picture", {100, 670}, std::nullopt, {45, 319}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::optional<POINT> pen = WindowToScreen(fit, kScreen, row.at);
        ASSERT_EQ(pen.has_value(), row.pen.has_value());
        if (pen) EXPECT_EQ(std::make_pair(pen->x, pen->y), std::make_pair(row.pen->x, row.pen->y));
        POINT clipped = WindowToScreenClipped(fit, kScreen, row.at);
        EXPECT_EQ(std::make_pair(clipped.x, clipped.y), std::make_pair(row.clipped.x, row.clipped.y));
    }
}

// Each row checks the choice: an asked scale first, then the saved placement, then the largest fit
// in the usable area, else 2. Full HD gives min(1920 / 240, 1050 / 320) = 3, hence 720 x 960. 4K
// gives min(16, 6) = 6. A 300 x 300 area gives 0, so scale 1. A saved size too big for the display
// is replaced, but its position is kept. A saved x of 3000 lies past 1920, so the size is kept and
// there is no position, which the rows read as centring.
TEST(WindowFit, TheFirstWindowIsAskedForElseRememberedElseAsLargeAsTheDisplayAllows) {
    const RECT fullHd{0, 0, 1920, 1050};  // less a 30-pixel panel
    const RECT fourK{0, 0, 3840, 2100};
    const WindowPlacement saved{100, 50, 700, 900};
    struct Row {
        const char* what;
        int asked;
        std::optional<WindowPlacement> saved;
        std::optional<RECT> usable;
        SIZE size;
        std::optional<POINT> position;
    };
    const Row rows[] = {
        {"full HD: three times", 0, std::nullopt, fullHd, {720, 960}, std::nullopt},
        {"4K: six times, the most", 0, std::nullopt, fourK, {1440, 1920}, std::nullopt},
        {"a tiny display: once", 0, std::nullopt, RECT{0, 0, 300, 300}, {240, 320}, std::nullopt},
        {"no display known: twice", 0, std::nullopt, std::nullopt, {480, 640}, std::nullopt},
        {"the last session's size and place", 0, saved, fullHd, {700, 900}, POINT{100, 50}},
        {"--scale wins over the saved size", 4, saved, fullHd, {960, 1280}, POINT{100, 50}},
        {"saved on a larger monitor: the display decides", 0, WindowPlacement{0, 0, 1500, 2000}, fullHd, {720, 960},
         POINT{0, 0}},
        {"saved off the display: centred", 0, WindowPlacement{3000, 50, 700, 900}, fullHd, {700, 900},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        InitialWindow window = ChooseInitialWindow(kScreen, row.asked, row.saved, row.usable);
        EXPECT_EQ(std::make_pair(window.size.cx, window.size.cy), std::make_pair(row.size.cx, row.size.cy));
        ASSERT_EQ(window.position.has_value(), row.position.has_value());
        // Only the x of the position is compared.
        if (window.position) EXPECT_EQ(window.position->x, row.position->x);
    }
}

// A missing file reads as nothing, and writing creates the missing folders. A negative x survives
// the round trip. Each text that follows must be rejected: empty, three or five fields, a zero
// width, a height of 99999, or letters.
TEST(WindowState, ThePlacementSurvivesARoundTripAndNonsenseIsIgnored) {
    TempDevice folder;
    const std::string path = folder.path() + "/state/daybrite/window";
    EXPECT_FALSE(ReadWindowPlacement(path)) << "no file yet";
    ASSERT_TRUE(WriteWindowPlacement(path, {-20, 40, 720, 960})) << "the folders are made";
    std::optional<WindowPlacement> read = ReadWindowPlacement(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->x, -20);
    EXPECT_EQ(read->y, 40);
    EXPECT_EQ(read->width, 720);
    EXPECT_EQ(read->height, 960);
    for (const char* text : {"", "1 2 3", "1 2 3 4 5", "0 0 0 960", "0 0 720 99999", "a b c d"}) {
        SCOPED_TRACE(text);
        // The temporary stream is destroyed at the end of the statement, so the file is closed and
        // flushed before it is read.
        std::ofstream(path, std::ios::trunc) << text << '\n';
        EXPECT_FALSE(ReadWindowPlacement(path));
    }
}

}  // namespace
