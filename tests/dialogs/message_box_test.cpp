// MessageBoxW: taps on its buttons, host answers, and what closing without
// an answer gives.
#include "dialogs/dialog_fixture.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace {

using MessageBoxTest = DialogTest;

// The steps are queued before MessageBoxW because the call only returns once the box is closed.
// They run while it is open: first the screen check, then the tap on "No", which gives IDNO.
TEST_F(MessageBoxTest, TappedButtonIsTheResult) {
    bool drawn = false;
    steps_.Then([&] {
        RECT box{};
        ASSERT_TRUE(GetOpenDialogRect(&box));
        const PixelImage frame = ComposeScreenFrame();
        // Three pixels in from the box's top-right corner must carry the title bar colour in the
        // composed screen frame.
        drawn = frame.At(box.right - 3, box.top + 3) == RGB(0, 0, 128);  // the title bar
    });
    steps_.ThenTap(u"No");
    EXPECT_EQ(MessageBoxW(owner_, u"Save first?", u"Schemes", MB_YESNOCANCEL | MB_ICONINFORMATION), IDNO);
    EXPECT_TRUE(drawn) << "the box is drawn over the screen while it is open";
    EXPECT_FALSE(IsDialogOpen());
    EXPECT_EQ(GetLastDialogTitle(), u"Schemes");
    // Once the box has closed, this screen point must be back to white.
    EXPECT_EQ(ComposeScreenFrame().At(120, 160), RGB(255, 255, 255)) << "nothing is left on screen";
}

TEST_F(MessageBoxTest, HostAnswersAndClosingWithoutOne) {
    struct Case {
        UINT type;
        const char* answer;  // null: no answer, the host gives up
        int result;
        const char* shows;
    } const cases[] = {
        {MB_YESNOCANCEL, "yes", IDYES, "yes"},
        {MB_YESNOCANCEL, "cancel", IDCANCEL, "cancel"},
        {MB_YESNOCANCEL, "ok", IDCANCEL, "a button the box lacks cancels"},
        {MB_YESNOCANCEL, nullptr, IDCANCEL, "closed without an answer"},
        {MB_YESNO, nullptr, IDNO, "a Yes/No box closed without an answer says No"},
        {MB_OK, nullptr, IDOK, "an OK box closed without an answer says OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Only cases with an answer push one. The count check below then proves that each call
        // used up what was pushed, so no answer leaks into the next case.
        if (c.answer) PushDialogAnswer(c.answer);
        // Closing without an answer gives IDCANCEL for a Yes/No/Cancel box, IDNO for Yes/No and
        // IDOK for OK.
        EXPECT_EQ(MessageBoxW(owner_, u"Text", u"Title", c.type), c.result);
        EXPECT_EQ(PendingDialogAnswerCount(), 0);
    }
}

TEST_F(MessageBoxTest, UnsupportedStyleIsRefused) {
    // This style is refused: the call returns 0 and no box is left open.
    EXPECT_EQ(MessageBoxW(owner_, u"Text", u"Title", MB_ABORTRETRYIGNORE), 0);
    EXPECT_FALSE(IsDialogOpen());
}

}  // namespace
