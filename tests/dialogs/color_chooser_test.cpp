// ChooseColorW: picking by tap, by host answer, the steppers, and the custom
// colour table the caller keeps.
#include <array>

#include "dialogs/dialog_fixture.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/screen.h"

namespace {

// Builds requests owned by owner_ that point at the fixture's own 16-entry custom colour table,
// which ChooseColorW may change.
class ColorChooserTest : public DialogTest {
protected:
    CHOOSECOLORW Request(COLORREF initial) {
        CHOOSECOLORW choice{};
        choice.lStructSize = sizeof choice;
        choice.hwndOwner = owner_;
        choice.rgbResult = initial;
        choice.lpCustColors = custom_.data();
        // CC_RGBINIT makes the dialog start on rgbResult.
        choice.Flags = CC_RGBINIT;
        return choice;
    }
    // The first fourteen slots hold distinct greys so a swatch can be found by its colour; "custom
    // 15" counts from 1, so it picks index 14, 0x0000FF.
    std::array<COLORREF, 16> custom_{0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888,
                                     0x999999, 0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0x0000FF, 0x00FF00};
};

TEST_F(ColorChooserTest, HostAnswers) {
    struct Case {
        const char* answer;  // null: the host gives up
        BOOL chosen;
        COLORREF result;
        const char* shows;
    } const cases[] = {
        {"FF8000", TRUE, RGB(0xFF, 0x80, 0x00), "hex is red, green, blue"},
        {"#0000ff", TRUE, RGB(0, 0, 0xFF), "with '#', any case"},
        {"custom 15", TRUE, 0x0000FF, "a custom slot counted from 1"},
        {"custom 17", FALSE, 0x123456, "no such slot cancels"},
        {"blue", FALSE, 0x123456, "not a colour cancels"},
        {nullptr, FALSE, 0x123456, "closed without an answer"},
    };
    // Each case queues its answer, or none, before the call; every refusal leaves rgbResult at the
    // initial 0x123456.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        if (c.answer) PushDialogAnswer(c.answer);
        CHOOSECOLORW choice = Request(0x123456);
        EXPECT_EQ(ChooseColorW(&choice), c.chosen);
        EXPECT_EQ(choice.rgbResult, c.result);
    }
}

TEST_F(ColorChooserTest, StartsOnTheInitialColourAndSteppersChangeIt) {
    // 0x0000CC: red 0xCC. Two steps up reach the top, one more stays there.
    steps_.ThenTap(u"R+");
    steps_.ThenTap(u"R+");
    steps_.ThenTap(u"R+");
    // The expected result shows red held at 0xFF and one green step from 0 giving 17.
    steps_.ThenTap(u"G+");
    steps_.ThenTap(u"OK");
    CHOOSECOLORW choice = Request(RGB(0xCC, 0, 0));
    ASSERT_TRUE(ChooseColorW(&choice));
    EXPECT_EQ(choice.rgbResult, RGB(0xFF, 17, 0));
}

TEST_F(ColorChooserTest, TappedSwatchIsChosen) {
    steps_.Then([] {
        // The first custom swatch: below the basic grid, found by its colour
        // in the composed frame.
        const PixelImage frame = ComposeScreenFrame();
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (frame.At(x, y) == 0x111111 && frame.At(x + 2, y + 2) == 0x111111) {
                    return DialogSteps::Tap(POINT{x + 2, y + 2});
                }
        ADD_FAILURE() << "the custom colour is not on screen";
    });
    steps_.ThenTap(u"OK");
    CHOOSECOLORW choice = Request(0);
    ASSERT_TRUE(ChooseColorW(&choice));
    EXPECT_EQ(choice.rgbResult, 0x111111u);
}

TEST_F(ColorChooserTest, AddedCustomColourOutlivesACancel) {
    // One blue step from black gives RGB(0, 0, 17); adding it writes it into the caller's table,
    // and that change stays after Cancel even though rgbResult does not change.
    steps_.ThenTap(u"B+");
    steps_.ThenTap(u"Add to Custom");
    steps_.ThenTap(u"Cancel");
    CHOOSECOLORW choice = Request(RGB(0, 0, 0));
    EXPECT_FALSE(ChooseColorW(&choice));
    EXPECT_EQ(choice.rgbResult, RGB(0, 0, 0));
    EXPECT_EQ(custom_[0], RGB(0, 0, 17)) << "the first slot until another is tapped";
}

TEST_F(ColorChooserTest, MalformedRequestsAreRefused) {
    CHOOSECOLORW noTable = Request(0);
    noTable.lpCustColors = nullptr;
    CHOOSECOLORW wrongSize = Request(0);
    wrongSize.lStructSize = 36;
    // The open count taken here shows that each malformed request, including an lStructSize of 36,
    // is refused before any box is shown.
    const UINT opened = GetDialogOpenCount();
    EXPECT_FALSE(ChooseColorW(&noTable));
    EXPECT_FALSE(ChooseColorW(&wrongSize));
    EXPECT_FALSE(ChooseColorW(nullptr));
    EXPECT_EQ(GetDialogOpenCount(), opened) << "no box was shown";
}

}  // namespace
