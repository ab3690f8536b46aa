// PickColor's custom colour tables by display depth, and the colour buttons'
// samples.
#include <map>
#include <set>

#include "platform/dialog_host.h"
#include "platform/display_depth.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "plugin/settings/color_buttons.h"
#include "plugin/settings/color_picker.h"
#include "plugin/settings/live_settings.h"
#include "settings/scheme_fixture.h"
#include "support/memory_canvas.h"

namespace {

using ColorPicker = SchemeTest;

TEST_F(ColorPicker, CustomColoursFollowTheDisplayDepth) {
    struct Case {
        int bits;
        const char* answer;
        COLORREF result;
        const char* shows;
    } const cases[] = {
        {32, "custom 3", 0xFFCCCC, "the soft palette"},
        {8, "custom 16", 0x0033FF, "8 bits still has the soft palette"},
        {4, "custom 3", 0x000080, "below 8 bits the basic colours"},
        {4, "custom 16", 0xFF00FF, "the last basic colour"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the failing case, because all four share one EXPECT.
        SCOPED_TRACE(c.shows);
        // The depth is set before PickColor, since the custom table is chosen by the current
        // depth.
        SetDisplayBitsPerPixel(c.bits);
        // The queued answer picks a custom slot by its number in place of a real tap.
        PushDialogAnswer(c.answer);
        EXPECT_EQ(PickColor(nullptr, 0x123456), c.result);
    }
    // Puts the depth back to 32 so later tests in the process don't run at 4 bits.
    SetDisplayBitsPerPixel(32);
}

TEST_F(ColorPicker, CancelKeepsTheColourAndAddedCustomColoursStay) {
    // Takes the 32-bit custom table, which stays in memory after this test ends, so its first slot
    // is saved here and put back at the end.
    COLORREF* table = CustomColorsForDepth(32);
    const COLORREF saved = table[0];
    steps_.ThenTap(u"G+");
    steps_.ThenTap(u"Add to Custom");
    steps_.ThenTap(u"Cancel");
    // After Cancel, PickColor returns the colour passed in.
    EXPECT_EQ(PickColor(nullptr, RGB(0, 0, 0)), RGB(0, 0, 0));
    PushDialogAnswer("custom 1");
    // A colour added before Cancel stays in slot 1 and is offered by the next PickColor.
    EXPECT_EQ(PickColor(nullptr, 0x123456), RGB(0, 17, 0)) << "offered again while the module is loaded";
    table[0] = saved;
}

TEST(ColorSample, BlackFrameAroundTheFieldsColour) {
    // The working copy is shared, so it is saved here and restored at the end.
    Settings& working = OptionsWorkingCopy();
    const Settings kept = working;
    working.birthdayColor = RGB(10, 200, 30);
    MemoryCanvas canvas(8, 8, RGB(255, 255, 255));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = IDC_COLOR_BIRTHDAY;
    item.hDC = canvas.dc();
    // Right and bottom are exclusive, so the black frame covers columns 1 to 6 and rows 1 to 5.
    // The field colour fills columns 2 to 5 and rows 2 to 4, as the picture below shows.
    item.rcItem = RECT{1, 1, 7, 6};
    DrawColorSample(nullptr, &item);
    const std::map<COLORREF, char> legend{{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}, {RGB(10, 200, 30), 'o'}};
    const std::vector<std::string> expected{
        "........", ".######.", ".#oooo#.", ".#oooo#.", ".#oooo#.", ".######.", "........", "........",
    };
    EXPECT_EQ(canvas.Picture(legend), expected);

    MemoryCanvas untouched(8, 8, RGB(255, 255, 255));
    item.hDC = untouched.dc();
    item.CtlType = ODT_STATIC;
    // A static control is not drawn.
    DrawColorSample(nullptr, &item);
    item.CtlType = ODT_BUTTON;
    item.CtlID = 1054;  // "Schemes...": not a colour button
    DrawColorSample(nullptr, &item);
    // All 8 × 8 = 64 pixels are still white, so neither call painted anything.
    EXPECT_EQ(untouched.Count(RGB(255, 255, 255)), 64);
    working = kept;
}

TEST(ColorSample, EveryColourButtonHasItsOwnField) {
    Settings record{};
    std::set<COLORREF*> fields;
    for (UINT id : {1022u, 1029u, 1033u, 1021u, 1028u, 1032u, 1023u, 1030u, 1034u, 1009u, 1016u, 1012u, 1013u,
                    1020u, 1024u, 1049u, 1050u, 1051u, 1052u, 1053u, 1115u}) {
        COLORREF* field = ColorFieldOfButton(&record, id);
        ASSERT_NE(field, nullptr) << id;
        fields.insert(field);
    }
    // 21 distinct pointers for 21 IDs, so no two buttons share a field.
    EXPECT_EQ(fields.size(), 21u);
    EXPECT_EQ(ColorFieldOfButton(&record, 1009), &record.appointmentColor);
    EXPECT_EQ(ColorFieldOfButton(&record, 1115), &record.statusBarBusyAfternoonColor);
}

}  // namespace
