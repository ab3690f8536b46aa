// Geometry of the item: heights from the measured text, the header
// rectangles with and without the host's scroll bar, the agenda surface and
// the rows beside the day label and the scroll arrows. The pixel figures are
// those of the 13-pixel item font (DejaVu Sans, the installed sans face).
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "plugin/render/item_bitmap.h"
#include "plugin/render/layout.h"
#include "render/render_fixture.h"

namespace {

using RenderLayout = RenderTest;

void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

SIZE BitmapSize(HGDIOBJ bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

TEST_F(RenderLayout, EightLineItemWithoutHostScrollBar) {
    ASSERT_TRUE(Initialize());
    // Eight lines of 13 pixels measure 104 + 1; two more make the lines area.
    EXPECT_EQ(GetLinesAreaHeight(), 107);
    EXPECT_EQ(GetLineHeight(), 13);
    EXPECT_EQ(GetItemHeight(), 128);
    EXPECT_EQ(GetHeaderHeight(), 21);
    EXPECT_EQ(GetCurrentLayoutWidth(), 240);

    ExpectRect(HeaderRect(), {0, 0, 240, 20}, "header");
    ExpectRect(LogoRect(), {0, 1, 21, 19}, "logo");
    ExpectRect(DateTextRect(), {30, 2, 129, 19}, "date text");
    const RECT buttons[6] = {{130, 1, 149, 19}, {150, 1, 167, 19}, {168, 1, 185, 19},
                             {186, 1, 203, 19}, {204, 1, 221, 19}, {222, 1, 241, 19}};
    for (int i = 0; i < 6; ++i) ExpectRect(HeaderButtonRect(i + 1), buttons[i], "button");
    ExpectRect(HeaderButtonRect(0), {}, "no button 0");
    ExpectRect(HeaderButtonRect(7), {}, "no button 7");
    ExpectRect(LinesAreaRect(), {0, 21, 240, 127}, "lines area");

    // The surface: (W + 1) x H, copied to (0, 21); "WW 33" in 11-pixel bold
    // is 35 x 11, which places the day label box.
    EXPECT_EQ(agendaList.surfaceOrigin.x, 0);
    EXPECT_EQ(agendaList.surfaceOrigin.y, 21);
    EXPECT_EQ(agendaList.surfaceRight, 240);
    EXPECT_EQ(agendaList.surfaceBottom, 106);
    ExpectRect(agendaList.surfaceInnerRect, {0, 0, 239, 105}, "inner");
    ExpectRect(agendaList.dayLabelRect, {205, 95, 240, 106}, "day label");
    ExpectRect(agendaList.dayLabelTextRect, {206, 95, 241, 106}, "day label text");
    EXPECT_EQ(agendaList.lineHeight, 13);
    EXPECT_EQ(agendaList.visibleLines, 8u);
    const SIZE surface = BitmapSize(agendaList.bitmap);
    EXPECT_EQ(surface.cx, 241);
    EXPECT_EQ(surface.cy, 107);
    const SIZE item = BitmapSize(GetCurrentObject(GetItemDC(), OBJ_BITMAP));
    EXPECT_EQ(item.cx, 240);  // the screen width, whatever W is
    EXPECT_EQ(item.cy, 128);
}

TEST_F(RenderLayout, HostScrollBarNarrowsTheItemAndKeepsTheBaseButtons) {
    ASSERT_TRUE(Initialize(true));
    EXPECT_EQ(GetCurrentLayoutWidth(), 227);
    EXPECT_EQ(GetLayoutWidth(true), 227);
    EXPECT_EQ(GetLayoutWidth(false), 240);
    ExpectRect(HeaderRect(), {0, 0, 227, 20}, "header");
    ExpectRect(DateTextRect(), {29, 2, 116, 19}, "date text");
    const RECT buttons[6] = {{117, 1, 136, 19}, {137, 1, 154, 19}, {155, 1, 172, 19},
                             {173, 1, 190, 19}, {191, 1, 208, 19}, {209, 1, 228, 19}};
    for (int i = 0; i < 6; ++i) ExpectRect(HeaderButtonRect(i + 1), buttons[i], "button");
    ExpectRect(LinesAreaRect(), {0, 21, 227, 127}, "lines area");
    ExpectRect(agendaList.dayLabelRect, {192, 95, 227, 106}, "day label");
    const SIZE item = BitmapSize(GetCurrentObject(GetItemDC(), OBJ_BITMAP));
    EXPECT_EQ(item.cx, 240);
}

TEST_F(RenderLayout, LineCountsAtAndBeyondTheOfferedRange) {
    struct Case {
        DWORD setting;
        int lines;
        int areaHeight;
        int lineHeight;
        const char* shows;
    };
    const Case cases[] = {
        {0, 3, 42, 13, "no lines at all is read as the smallest offered count"},
        {1, 3, 42, 13, "one line would leave no room for the scroll arrows"},
        {2, 3, 42, 13, "nor would two"},
        {3, 3, 42, 13, "the smallest offered count"},
        {30, 30, 393, 13, "the largest offered count"},
        {255, 255, 3318, 13, "the most that is measured"},
        {256, 256, 2, 0, "beyond that nothing is measured, and the rows are 0 high"},
        {0xFFFFFFFF, 65535, 2, 0, "a huge count stays a count that arithmetic can hold"},
    };
    ASSERT_TRUE(Initialize());
    SetLines({Task(u"One"), Appointment(u"Two"), Birthday(u"Three"), AllDay(u"Four")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EditSettings([&](Settings& s) {
            s.linesToDisplay = c.setting;
            s.showTimeStatusBar = 1;
        });
        Paint();  // every paint lays out again; none may divide by zero or crash
        EXPECT_EQ(GetLayoutLineCount(), c.lines);
        EXPECT_EQ(GetLinesAreaHeight(), c.areaHeight);
        EXPECT_EQ(GetLineHeight(), c.lineHeight);
        EXPECT_EQ(GetItemHeight(), 21 + c.areaHeight);
    }
}

TEST_F(RenderLayout, RowsBesideTheDayLabelAndTheArrowsEndEarlier) {
    EditSettings([](Settings& s) { s.linesToDisplay = 3; });
    ASSERT_TRUE(Initialize());
    const LONG labelLeft = agendaList.dayLabelRect.left;

    // Three rows with arrows: rows 0 and 1 leave room for them, row 2 for
    // the day label.
    SetLines({Birthday(u"A"), Birthday(u"B"), Birthday(u"C"), Birthday(u"D")});
    std::vector<GdiRecord> records = RecordPaint();
    const LONG scrolledRights[3] = {240 - 2 - 18, 240 - 2 - 18, labelLeft - 2};
    const char16_t* texts[3] = {u"A", u"B", u"C"};
    for (int row = 0; row < 3; ++row) {
        const GdiRecord text = TextCall(records, texts[row]);
        EXPECT_EQ(text.rect.left, 1);
        EXPECT_EQ(text.rect.top, 13 * row);
        EXPECT_EQ(text.rect.bottom, 13 * (row + 1));
        EXPECT_EQ(text.rect.right, scrolledRights[row]) << "row " << row;
    }

    // Without arrows only the day label's row is shorter.
    SetLines({Birthday(u"A"), Birthday(u"B"), Birthday(u"C")});
    records = RecordPaint();
    EXPECT_EQ(TextCall(records, u"A").rect.right, 238);
    EXPECT_EQ(TextCall(records, u"B").rect.right, 238);
    EXPECT_EQ(TextCall(records, u"C").rect.right, labelLeft - 2);
}

TEST_F(RenderLayout, EveryPaintReadsTheSettingsAgain) {
    ASSERT_TRUE(Initialize());
    EXPECT_EQ(GetItemHeight(), 128);
    EditSettings([](Settings& s) { s.linesToDisplay = 4; });
    Paint();
    EXPECT_EQ(GetItemHeight(), 21 + 4 * 13 + 1 + 2);
    EXPECT_EQ(agendaList.visibleLines, 4u);
}
