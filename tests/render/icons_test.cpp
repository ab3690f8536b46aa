// Status icons in their own colours or in the line's, the more-items mark
// per day type, and the module's pictures at their sizes.
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "platform/screen.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/icons.h"
#include "plugin/resources/resource_ids.h"
#include "render/render_fixture.h"
#include "support/memory_canvas.h"

namespace {

// Canvases are filled with this grey before drawing, so any pixel that is still grey afterwards
// was left transparent by the icon.
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
// The colour of the "!" mark when icons keep their own colours.
constexpr COLORREF kPlainExclamation = RGB(0xD0, 0x10, 0x10);
// Pixels of the "!" icon: one on the mark, one beside it.
constexpr POINT kOnMark{1, 3};
constexpr POINT kBesideMark{4, 3};

using RenderIcons = RenderTest;

// Maps an icon style to the setting holding that style's line colour, in the order appointment,
// all-day, dated task, undated task, overdue task. The style is used directly as an index and must
// lie in 0..kIconStyleCount-1.
COLORREF* StyleColour(Settings& s, int style) {
    COLORREF* colours[kIconStyleCount] = {&s.appointmentColor, &s.allDayAppointmentColor, &s.datedTaskColor,
                                          &s.undatedTaskColor, &s.overdueTaskColor};
    return colours[style];
}

}  // namespace

TEST_F(RenderIcons, StatusIconsInTheirOwnOrTheLineColour) {
    struct Case {
        const char* shows;
        DWORD inTextColour;
        int style;
        COLORREF lineColour;
        COLORREF expected;
    };
    // With iconsInTextColor 0 the mark keeps its own red whatever the line colour. With 1 it takes
    // the colour set for the row's style. White, near-white and black are included as edge
    // colours; the labels say pure white is drawn from a separate white strip.
    const Case cases[] = {
        {"plain icons keep their colours", 0, kStyleDatedTask, 0x123456, kPlainExclamation},
        {"appointments", 1, kStyleAppointment, 0x123456, 0x123456},
        {"all-day appointments", 1, kStyleAllDay, 0x204060, 0x204060},
        {"dated tasks", 1, kStyleDatedTask, 0x00FF00, 0x00FF00},
        {"undated tasks", 1, kStyleUndatedTask, 0x0000FF, 0x0000FF},
        {"overdue tasks", 1, kStyleOverdueTask, 0x6600CC, 0x6600CC},
        {"pure white uses the white strip", 1, kStyleDatedTask, 0xFFFFFF, 0xFFFFFF},
        {"near-white is recoloured", 1, kStyleDatedTask, 0xFEFEFE, 0xFEFEFE},
        {"black", 1, kStyleDatedTask, 0x000000, 0x000000},
    };
    ASSERT_TRUE(Initialize());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EditSettings([&](Settings& s) {
            s.iconsInTextColor = c.inTextColour;
            *StyleColour(s, c.style) = c.lineColour;
        });
        Paint();  // a layout pass recolours the lists when the colours changed
        MemoryCanvas canvas(9, 12, kGrey);
        // DrawStatusIcon returns how far the next icon or text must move right; for the
        // high-importance icon that is 6 pixels.
        EXPECT_EQ(DrawStatusIcon(kIconHighImportance, c.style, canvas.dc(), 0, 0), 6);
        EXPECT_EQ(canvas.At(kOnMark.x, kOnMark.y), c.expected);
        EXPECT_EQ(canvas.At(kBesideMark.x, kBesideMark.y), kGrey) << "the rest stays transparent";
    }
}

TEST_F(RenderIcons, AdvancesAndOutOfRangeRequests) {
    ASSERT_TRUE(Initialize());
    // Advances of the thirteen status icons by index: 9, 10 or 6 pixels.
    const int advances[kStatusIconCount] = {9, 9, 9, 10, 10, 6, 6, 10, 10, 10, 9, 10, 10};
    MemoryCanvas canvas(9, 12, kGrey);
    for (int icon = 0; icon < kStatusIconCount; ++icon)
        EXPECT_EQ(DrawStatusIcon(icon, kStyleAppointment, canvas.dc(), 0, 0), advances[icon]) << icon;
    // Indices -1 and 13 fall outside 0..12, so nothing is drawn and the advance is 0.
    EXPECT_EQ(DrawStatusIcon(-1, 0, canvas.dc(), 0, 0), 0);
    EXPECT_EQ(DrawStatusIcon(13, 0, canvas.dc(), 0, 0), 0);

    // A style beyond the five draws nothing in line colours, and is
    // irrelevant to the plain icons.
    EditSettings([](Settings& s) { s.iconsInTextColor = 1; });
    Paint();
    canvas.Fill(kGrey);
    // In line-colour mode, style 5 has no colour, so the call returns 0 and all 9 x 12 = 108
    // pixels stay grey. With plain icons, the same call draws the red mark and advances 6.
    EXPECT_EQ(DrawStatusIcon(kIconHighImportance, 5, canvas.dc(), 0, 0), 0);
    EXPECT_EQ(canvas.Count(kGrey), 9 * 12);
    EditSettings([](Settings& s) { s.iconsInTextColor = 0; });
    Paint();
    EXPECT_EQ(DrawStatusIcon(kIconHighImportance, 5, canvas.dc(), 0, 0), 6);
    EXPECT_EQ(canvas.At(kOnMark.x, kOnMark.y), kPlainExclamation);
}

TEST_F(RenderIcons, OverdueTaskWithoutItsIconIsADatedTask) {
    EditSettings([](Settings& s) {
        s.iconsInTextColor = 1;
        s.iconOverdueTask = 0;
        s.datedTaskColor = 0x00AA00;
        s.overdueTaskColor = 0x0000AA;
    });
    ASSERT_TRUE(Initialize());
    // An overdue task of importance 2 with the overdue icon turned off: its "!" mark must take the
    // dated-task colour 0x00AA00 rather than the overdue colour.
    AgendaLine overdue = Task(u"Pay rent", 2);
    overdue.overdue = 1;
    SetLines({overdue});
    Paint();
    // Row 0 starts at x = 1 of the surface, 21 pixels down the item.
    EXPECT_EQ(ItemPixel(1 + kOnMark.x, 21 + kOnMark.y), 0x00AA00u);
}

TEST_F(RenderIcons, MoreItemsMarkPerDayType) {
    EditSettings([](Settings& s) {
        s.moreItemsIconCurrentDay = 0x0000C0;
        s.moreItemsIconWeekends = 0x00C000;
        s.moreItemsIconOtherDays = 0xFFFFFF;
    });
    ASSERT_TRUE(Initialize());
    Paint();
    const COLORREF expected[3] = {0x0000C0, 0x00C000, 0xFFFFFF};  // today, weekend, weekday (white strip)
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        MemoryCanvas canvas(8, 8, kGrey);
        DrawMoreItemsIcon(type, canvas.dc(), 0, 0);
        // The mark fills the lower-right triangle including its diagonal, where x + y >= 7. That
        // is 36 of the 64 pixels, which leaves 28 grey: (7,7), (7,0) and (0,7) are painted, but
        // (0,0) is not.
        EXPECT_EQ(canvas.At(7, 7), expected[type]);
        EXPECT_EQ(canvas.At(7, 0), expected[type]);
        EXPECT_EQ(canvas.At(0, 7), expected[type]);
        EXPECT_EQ(canvas.At(0, 0), kGrey) << "the upper-left half is transparent";
        EXPECT_EQ(canvas.Count(kGrey), 28);
    }
    MemoryCanvas canvas(8, 8, kGrey);
    // Type 3 is past the three day types and paints nothing, leaving all 64 pixels grey.
    DrawMoreItemsIcon(3, canvas.dc(), 0, 0);
    EXPECT_EQ(canvas.Count(kGrey), 64);
}

TEST_F(RenderIcons, ModulePicturesHaveTheirSizesAndMasks) {
    ASSERT_TRUE(Initialize());
    struct Bitmap {
        UINT id;
        int width, height;
        std::set<COLORREF> onlyColours;  // empty: any
    };
    // Expected pixel sizes of each bitmap resource. The shape and more-items bitmaps must contain
    // exactly the two colours 0x00FF00 and 0xFFFFFF, both of them present and no other.
    const Bitmap bitmaps[] = {
        {IDB_HEADER, 320, 19, {}},
        {IDB_STATUS_ICONS, 117, 12, {}},
        {IDB_STATUS_SHAPES, 117, 12, {0x00FF00, 0xFFFFFF}},
        {IDB_STATUS_SHAPES_WHITE, 117, 12, {0x00FF00, 0xFFFFFF}},
        {IDB_MORE_ITEMS, 8, 8, {0x00FF00, 0xFFFFFF}},
        {IDB_MORE_ITEMS_WHITE, 8, 8, {0x00FF00, 0xFFFFFF}},
        {IDB_DRAG_IMAGES, 64, 21, {}},
        {IDB_OPTION_PRIORITY, 12, 12, {}},
        {IDB_OPTION_ALL_DAY, 12, 12, {}},
        {IDB_OPTION_RECURRING, 12, 12, {}},
        {IDB_OPTION_REMINDER, 12, 12, {}},
        {IDB_OPTION_PRIVATE, 12, 12, {}},
        {IDB_OPTION_CATEGORIES, 12, 12, {}},
        {IDB_OPTION_OVERDUE, 12, 12, {}},
        {IDB_ABOUT_LOGO, 32, 32, {}},
        {IDB_ABOUT_BANNER, 28, 180, {}},
    };
    for (const Bitmap& b : bitmaps) {
        SCOPED_TRACE(b.id);
        HBITMAP bitmap = LoadBitmapW(pluginState.moduleInstance, MAKEINTRESOURCEW(static_cast<WORD>(b.id)));
        ASSERT_NE(bitmap, nullptr);
        const PixelImage pixels = ReadSurfacePixels(bitmap);
        EXPECT_EQ(pixels.width, b.width);
        EXPECT_EQ(pixels.height, b.height);
        if (!b.onlyColours.empty()) {
            std::set<COLORREF> seen;
            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x) seen.insert(pixels.At(x, y));
            EXPECT_EQ(seen, b.onlyColours);
        }
        // Each bitmap loaded here is deleted once it has been checked.
        DeleteObject(bitmap);
    }
    // All four scroll-arrow icons, enabled and disabled, are 16 x 16.
    for (ScrollArrow arrow : {ScrollArrow::UpEnabled, ScrollArrow::UpDisabled, ScrollArrow::DownEnabled,
                              ScrollArrow::DownDisabled}) {
        SIZE size{};
        ASSERT_TRUE(GetIconSize(ScrollArrowIcon(arrow), &size));
        EXPECT_EQ(size.cx, 16);
        EXPECT_EQ(size.cy, 16);
    }
    int cx = 0, cy = 0;
    // The header image list holds 16 images of 20 x 19 each.
    ASSERT_TRUE(ImageList_GetIconSize(HeaderImageList(), &cx, &cy));
    EXPECT_EQ(cx, 20);
    EXPECT_EQ(cy, 19);
    EXPECT_EQ(ImageList_GetImageCount(HeaderImageList()), 16);
}
