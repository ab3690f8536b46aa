// The time status bar, pixel by pixel on the agenda surface. With the full
// 240-pixel width the bar is 205 wide: hours of 17 would make the afternoon
// block start 3 pixels before the morning block ends, covering its last
// dividing line, so the hours are 16 with a 9-pixel gap. With the host's
// scroll bar it is 192 wide, a multiple of 12, so one pixel is dropped
// before dividing: hours of 15 and a 7-pixel gap between the blocks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "platform/gdi.h"
#include "render/render_fixture.h"

namespace {

constexpr COLORREF kLine = RGB(0x10, 0x10, 0x10);
constexpr COLORREF kStripe = RGB(0xC0, 0x80, 0x00);
constexpr COLORREF kFreeMorning = RGB(0xFF, 0xFF, 0xE0);
constexpr COLORREF kBusyMorning = RGB(0xE0, 0x00, 0x80);
constexpr COLORREF kFreeAfternoon = RGB(0xE0, 0xFF, 0xFF);
constexpr COLORREF kBusyAfternoon = RGB(0x00, 0x00, 0xFF);
constexpr COLORREF kTodayBox = 0x996600;
constexpr int kBarTop = 95;

const std::map<COLORREF, char> kLegend = {
    {kLine, 'l'},         {kStripe, 'S'},         {kFreeMorning, 'm'}, {kBusyMorning, 'M'},
    {kFreeAfternoon, 'a'}, {kBusyAfternoon, 'A'}, {kTodayBox, 'b'},
};

// "b1 l1 m14" -> "blmmmmmmmmmmmmmm"
std::string Runs(const std::vector<std::pair<char, int>>& runs) {
    std::string out;
    for (const auto& [colour, count] : runs) out.append(static_cast<size_t>(count), colour);
    return out;
}

class RenderTimeStatusBar : public RenderTest {
protected:
    void SetUpBar(bool hostScrollBar) {
        EditSettings([](Settings& s) {
            s.showTimeStatusBar = 1;
            s.statusBarLineColor = kLine;
            s.statusBarAllDayColor = kStripe;
            s.statusBarFreeMorningColor = kFreeMorning;
            s.statusBarBusyMorningColor = kBusyMorning;
            s.statusBarFreeAfternoonColor = kFreeAfternoon;
            s.statusBarBusyAfternoonColor = kBusyAfternoon;
        });
        ASSERT_TRUE(Initialize(hostScrollBar));
        SetLines({});
    }

    void Book(std::initializer_list<int> slots) {
        for (int slot : slots) agendaList.timeMap.slots[slot] = 1;
    }

    // Surface row y from x = 0 to the day label, as legend characters.
    std::string Row(int y) const {
        const PixelImage surface = ReadSurfacePixels(agendaList.bitmap);
        std::string row;
        for (int x = 0; x < agendaList.dayLabelRect.left; ++x) {
            const auto it = kLegend.find(surface.At(x, y));
            row += it == kLegend.end() ? '?' : it->second;
        }
        return row;
    }

    std::string Column(int x) const {
        const PixelImage surface = ReadSurfacePixels(agendaList.bitmap);
        std::string column;
        for (int y = kBarTop; y <= agendaList.surfaceBottom; ++y) {
            const auto it = kLegend.find(surface.At(x, y));
            column += it == kLegend.end() ? '?' : it->second;
        }
        return column;
    }
};

}  // namespace

TEST_F(RenderTimeStatusBar, FreeDayOnTheFullWidth) {
    SetUpBar(false);
    Paint();
    ASSERT_EQ(agendaList.dayLabelRect.left, 205);
    std::vector<std::pair<char, int>> runs = {{'b', 1}, {'l', 1}};
    for (int k = 0; k < 6; ++k) runs.insert(runs.end(), {{'m', 15}, {'l', 1}});
    runs.insert(runs.end(), {{'b', 9}, {'l', 1}});  // every cell keeps its dividing line
    for (int k = 0; k < 6; ++k) runs.insert(runs.end(), {{'a', 15}, {'l', 1}});
    runs.push_back({'b', 1});
    EXPECT_EQ(Row(100), Runs(runs));
    // Top to bottom: the bar's own background, the block's line, seven rows
    // of cells, the line, background.
    EXPECT_EQ(Column(10), Runs({{'b', 1}, {'l', 1}, {'m', 7}, {'l', 1}, {'b', 2}}));
    // The lines area reaches the screen one row short of the surface.
    EXPECT_EQ(ItemPixel(10, 21 + 100), kFreeMorning);
    EXPECT_EQ(ItemPixel(120, 21 + 96), kLine);
}

TEST_F(RenderTimeStatusBar, WidthThatIsAMultipleOfTwelveLosesAPixel) {
    SetUpBar(true);
    Paint();
    ASSERT_EQ(agendaList.dayLabelRect.left, 192);
    // 191 / 12 gives hours of 15 (not 16), leaving a 7-pixel gap.
    std::vector<std::pair<char, int>> runs = {{'b', 1}, {'l', 1}};
    for (int k = 0; k < 6; ++k) runs.insert(runs.end(), {{'m', 14}, {'l', 1}});
    runs.insert(runs.end(), {{'b', 7}, {'l', 1}});
    for (int k = 0; k < 6; ++k) runs.insert(runs.end(), {{'a', 14}, {'l', 1}});
    runs.push_back({'b', 2});
    EXPECT_EQ(Row(100), Runs(runs));
}

TEST_F(RenderTimeStatusBar, QuarterHoursOfOneHourCell) {
    SetUpBar(false);
    // The fourth morning hour, 09:00 to 10:00: slots 12 to 15, pixels 50 to 64.
    struct Case {
        std::initializer_list<int> slots;
        const char* cell;
        const char* shows;
    };
    const Case cases[] = {
        {{12, 13, 14, 15}, "MMMMMMMMMMMMMMM", "the whole hour"},
        {{13}, "mmmMMMMMmmmmmmm", "the second quarter: left + q to left + half - 1"},
        {{12}, "MMMmmmmmmmmmmmm", "the first quarter"},
        {{12, 13}, "MMMMMMMMmmmmmmm", "the first half, rounded up"},
        {{14}, "mmmmmmmmMMMmmmm", "the third quarter"},
        {{15}, "mmmmmmmmmmmmMMM", "the last quarter"},
        {{14, 15}, "mmmmmmmMMMMMMMM", "the second half, rounded up"},
        {{12, 15}, "MMMmmmmmmmmmMMM", "both ends"},
        {{11, 16}, "mmmmmmmmmmmmmmm", "the neighbours' quarters stay in their own cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        agendaList.timeMap = TimeMap{};
        Book(c.slots);
        Paint();
        const std::string row = Row(100);
        EXPECT_EQ(row.substr(50, 15), c.cell);
        EXPECT_EQ(row[49], 'l');
        EXPECT_EQ(row[65], 'l');
    }
}

TEST_F(RenderTimeStatusBar, AfternoonAndAllDay) {
    SetUpBar(false);
    Book({24, 47});  // 12:00 to 12:15 and 17:45 to 18:00
    agendaList.timeMap.allDayBooked = 1;
    Paint();
    const std::string cells = Row(100);
    EXPECT_EQ(cells.substr(108, 15), "AAAaaaaaaaaaaaa");
    EXPECT_EQ(cells.substr(188, 15), "aaaaaaaaaaaaAAA");
    // Two rows of the all-day colour over one row of line colour, across
    // the tops of both blocks' cells.
    EXPECT_EQ(Row(97), Runs({{'b', 1}, {'l', 1}, {'S', 95}, {'l', 1}, {'b', 9}, {'l', 1}, {'S', 95}, {'l', 1}, {'b', 1}}));
    EXPECT_EQ(Row(98), Row(97));
    EXPECT_EQ(Row(99), Runs({{'b', 1}, {'l', 97}, {'b', 9}, {'l', 97}, {'b', 1}}));
}

TEST_F(RenderTimeStatusBar, BackgroundFollowsTheKindOfDayAndTheFrameStaysTheLineColour) {
    SetUpBar(false);
    EditSettings([](Settings& s) {
        s.dayBoxBkgdCurrentDay = 0x0000A1;
        s.dayBoxBkgdOtherDays = 0x0000A2;
        s.dayBoxBkgdWeekends = 0x0000A3;
    });
    struct Case {
        WORD day;
        COLORREF background;
        const char* shows;
    } cases[] = {{14, 0x0000A1, "today"}, {15, 0x0000A2, "a weekday"}, {19, 0x0000A3, "Saturday"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        SetDay(2026, 12, c.day);
        SetLines({});
        Paint();
        const PixelImage surface = ReadSurfacePixels(agendaList.bitmap);
        EXPECT_EQ(surface.At(0, 100), c.background);
        EXPECT_EQ(surface.At(204, kBarTop), c.background);
        EXPECT_EQ(surface.At(1, 100), kLine) << "the frame";
        EXPECT_EQ(surface.At(50, kBarTop + 1), kLine);
    }
}

TEST_F(RenderTimeStatusBar, OnlyWhenEnabledAndBuilt) {
    SetUpBar(false);
    agendaList.built = 0;
    Paint();
    EXPECT_EQ(Row(100), std::string(205, '?')) << "not built: the host's background";
    agendaList.built = 1;
    EditSettings([](Settings& s) { s.showTimeStatusBar = 0; });
    Paint();
    EXPECT_EQ(Row(100), std::string(205, '?'));
}
