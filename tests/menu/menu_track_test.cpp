/*
 * Drives TrackPopupMenuEx through the MenuTest fixture. Each test builds a menu and queues steps
 * that the open menu runs from its idle callback, such as taps, drags, or reading its box or a
 * composed frame. Afterwards it checks which commands reached the owner, what the call returned
 * and what was drawn. Answers pushed with PushMenuAnswer choose an entry without any pen input, by
 * its 1-based position among the non-separator entries. kMenuAnswerDismiss or a position that
 * names no enabled entry closes the menu with nothing chosen.
 */
#include "menu/menu_fixture.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/screen.h"
#include "platform/window_host.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Dark pixels of the composed frame inside [left, right) x [top, bottom).
int DarkPixels(const PixelImage& frame, int left, int top, int right, int bottom) {
    // A pixel counts only when all three channels are below 100, so white and mid greys are left
    // out.
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const COLORREF c = frame.At(x, y);
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++count;
        }
    return count;
}

}  // namespace

TEST_F(MenuTest, TappedEntryArrivesAsCommandAfterTheMenuCloses) {
    MakeMenu({u"Business", u"-", u"Personal", u"Holiday"});
    Then([this] { TapEntry(2); });  // Personal: separators are not counted
    EXPECT_TRUE(TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 20, 30, owner_, nullptr));
    EXPECT_FALSE(IsMenuOpen());
    // Ids start at 100 and separators take none, so Personal, the second text entry, is 101; the
    // command is posted, so it appears only once TakeCommands runs the owner's queue.
    EXPECT_EQ(TakeCommands(), std::vector<UINT>{101});
    EXPECT_EQ(GetLastMenuCommand(), 101u);
    EXPECT_EQ(penMessages_, 0) << "the menu takes the pen while it is open";
}

TEST_F(MenuTest, PresetAnswerIsTakenAtOnce) {
    MakeMenu({u"One", u"-", u"Two"});
    SetMenuIdleCallback(nullptr, nullptr);  // an answer needs no further input
    // Answer 2 skips the separator and names Two, whose id is 101.
    PushMenuAnswer(2);
    EXPECT_TRUE(TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 0, 0, owner_, nullptr));
    EXPECT_EQ(TakeCommands(), std::vector<UINT>{101});
    EXPECT_EQ(PendingMenuAnswerCount(), 0);
}

TEST_F(MenuTest, AnswersThatNameNoEnabledEntryDismiss) {
    MakeMenu({u"One", u"-", u"Two"});
    // Greying 101 makes answer 2 unusable, which the second case relies on.
    EnableMenuItem(menu_, 101, MF_GRAYED);
    struct Case {
        int answer;
        const char* shows;
    } cases[] = {
        {kMenuAnswerDismiss, "0 dismisses"},
        {2, "a greyed entry cannot be chosen"},
        {3, "past the last entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        PushMenuAnswer(c.answer);
        // The track count still rises by one, showing each call opened the menu even though
        // nothing was chosen.
        const UINT before = GetMenuTrackCount();
        EXPECT_TRUE(TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 0, 0, owner_, nullptr));
        EXPECT_EQ(GetMenuTrackCount(), before + 1);
        EXPECT_TRUE(TakeCommands().empty());
        EXPECT_EQ(GetLastMenuCommand(), 0u);
    }
}

TEST_F(MenuTest, TapOutsideDismissesAndIsSwallowed) {
    MakeMenu({u"One", u"Two"});
    // (200, 300) is meant to lie outside a two-entry menu opened at (10, 10), yet still on the
    // 240x320 screen over the owner.
    Then([] { Tap(POINT{200, 300}); });
    EXPECT_TRUE(TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 10, 10, owner_, nullptr));
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(penMessages_, 0) << "neither the pen-down nor its pen-up reaches the window below";
    // The menu must not keep pen capture once it has closed.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuTest, HostWithoutInputDismisses) {
    MakeMenu({u"One"});
    // With no steps queued, the first idle call gets FALSE, and the menu has to close without
    // posting a command.
    EXPECT_TRUE(TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 10, 10, owner_, nullptr));
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(MenuTest, PenReleasedOffTheEntriesChoosesNothing) {
    MakeMenu({u"One", u"Two"});
    // The pen goes down on entry 1 but is dragged to y=300, off the entries, before it lifts. The
    // only expected command, 101, must then come from the second step's tap on entry 2.
    Then([this] {
        RECT row{};
        ASSERT_TRUE(GetOpenMenuEntryRect(1, &row));
        InjectPenDown(Centre(row).x, Centre(row).y);
        InjectPenMove(Centre(row).x, 300);
        InjectPenUp(Centre(row).x, 300);
    });
    Then([this] { TapEntry(2); });
    EXPECT_TRUE(TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 10, 10, owner_, nullptr));
    EXPECT_EQ(TakeCommands(), std::vector<UINT>{101}) << "the menu stayed open after the drag away";
}

TEST_F(MenuTest, ReturnCmdGivesTheCommandInsteadOfPostingIt) {
    MakeMenu({u"One", u"Two"});
    PushMenuAnswer(2);
    // TPM_RETURNCMD makes the call return the chosen id, 101 for the second entry, and post
    // nothing; a dismissal returns 0.
    EXPECT_EQ(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 0, 0, owner_, nullptr), 101);
    EXPECT_TRUE(TakeCommands().empty());
    PushMenuAnswer(kMenuAnswerDismiss);
    EXPECT_EQ(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 0, 0, owner_, nullptr), 0);
}

TEST_F(MenuTest, RefusesBadArguments) {
    // The checks run in order, each with its own error: an empty menu, then an unknown window once
    // the menu has an entry, then a destroyed menu handle.
    MakeMenu({});
    EXPECT_FALSE(TrackPopupMenuEx(menu_, 0, 0, 0, owner_, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "a menu without entries";
    AppendMenuW(menu_, MF_STRING, 1, u"One");
    EXPECT_FALSE(TrackPopupMenuEx(menu_, 0, 0, 0, reinterpret_cast<HWND>(0x1234), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(TrackPopupMenuEx(gone, 0, 0, 0, owner_, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(MenuTest, OnlyOneMenuAtATime) {
    MakeMenu({u"One"});
    BOOL nested = TRUE;
    DWORD nestedError = 0;
    // This runs while the outer menu is open, so the nested call must fail with ERROR_BUSY; the
    // outer call closes once the steps run out.
    Then([&] {
        nested = TrackPopupMenuEx(menu_, 0, 0, 0, owner_, nullptr);
        nestedError = GetLastError();
    });
    EXPECT_TRUE(TrackPopupMenuEx(menu_, 0, 0, 0, owner_, nullptr));
    EXPECT_FALSE(nested);
    EXPECT_EQ(nestedError, static_cast<DWORD>(ERROR_BUSY));
}

TEST_F(MenuTest, BoxFollowsTheAlignmentAndStaysOnScreen) {
    MakeMenu({u"One", u"Two"});
    struct Case {
        UINT flags;
        POINT at;
        const char* shows;
        bool (*holds)(const RECT& box, POINT at);
    } cases[] = {
        {TPM_RIGHTALIGN, {150, 21}, "right edge at x, top at y",
         [](const RECT& box, POINT at) { return box.right == at.x && box.top == at.y; }},
        {TPM_LEFTALIGN | TPM_BOTTOMALIGN, {30, 200}, "left edge at x, bottom at y",
         [](const RECT& box, POINT at) { return box.left == at.x && box.bottom == at.y; }},
        {TPM_LEFTALIGN, {235, 315}, "moved back inside the screen",
         [](const RECT& box, POINT) { return box.right == 240 && box.bottom == 320 && box.left >= 0; }},
        {TPM_RIGHTALIGN, {5, 0}, "never left of the screen",
         [](const RECT& box, POINT) { return box.left == 0; }},
    };
    // Each pass opens the menu again and reads its box from inside. The third case is pushed back
    // so the box ends at 240x320, and the fourth, right-aligned at x=5, is clamped to a left edge
    // of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        RECT box{};
        // The box must be read inside a step because TrackPopupMenuEx returns only after the menu
        // has closed.
        Then([&box] { GetOpenMenuRect(&box); });
        TrackPopupMenuEx(menu_, c.flags, c.at.x, c.at.y, owner_, nullptr);
        EXPECT_TRUE(c.holds(box, c.at)) << "box " << box.left << "," << box.top << "-" << box.right << ","
                                        << box.bottom;
    }
}

TEST_F(MenuTest, DrawnAsAnOverlayWithFrameAndCheckMarks) {
    MakeMenu({u"All Categories", u"-", u"Business", u"Personal"});
    // Checks All (100) and Personal (102); separators take no id, so Business is 101 and stays
    // unchecked.
    CheckMenuItem(menu_, 100, MF_CHECKED);
    CheckMenuItem(menu_, 102, MF_CHECKED);
    const PixelImage before = ReadScreen();
    PixelImage frame;
    RECT box{}, all{}, business{}, personal{};
    Then([&] {
        // The composed frame is the screen plus the menu overlay, so it has to be taken while the
        // menu is open.
        frame = ComposeScreenFrame();
        GetOpenMenuRect(&box);
        GetOpenMenuEntryRect(1, &all);
        GetOpenMenuEntryRect(2, &business);
        GetOpenMenuEntryRect(3, &personal);
    });
    TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 40, 50, owner_, nullptr);

    EXPECT_EQ(frame.At(box.left, box.top), RGB(0, 0, 0)) << "one-pixel dark frame";
    EXPECT_EQ(frame.At(box.right - 1, box.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(frame.At(box.left + 1, box.top + 1), kWhite) << "white box";
    // The check column is a row's first 15 pixels, and the text area starts one pixel past it, so
    // the two counts never overlap.
    auto checkColumn = [&](const RECT& row) { return DarkPixels(frame, row.left, row.top, row.left + 15, row.bottom); };
    auto textArea = [&](const RECT& row) { return DarkPixels(frame, row.left + 16, row.top, row.right, row.bottom); };
    EXPECT_GT(checkColumn(all), 4);
    EXPECT_EQ(checkColumn(business), 0) << "unchecked: nothing before the text";
    EXPECT_GT(checkColumn(personal), 4);
    for (const RECT* row : {&all, &business, &personal}) EXPECT_GT(textArea(*row), 10);
    // The separator is looked for midway between the bottom of All and the top of Business, 10
    // pixels in from the frame.
    const int separatorY = (all.bottom + business.top) / 2;
    EXPECT_NE(frame.At(box.left + 10, separatorY), kWhite) << "separator line between the first two entries";

    EXPECT_EQ(ReadScreen().pixels, before.pixels) << "the screen's own pixels stay untouched";
    EXPECT_EQ(ComposeScreenFrame().pixels, before.pixels) << "the overlay is gone once the menu closed";
}

TEST_F(MenuTest, TallMenuScrollsToItsLastEntry) {
    menu_ = CreatePopupMenu();
    // 60 entries get ids 200 to 259; the first step expects entry 60 to be out of view when the
    // menu opens.
    for (UINT i = 0; i < 60; ++i) AppendMenuW(menu_, MF_STRING, 200 + i, u"Category");
    bool lastShownAtFirst = true;
    Then([&] {
        RECT row{};
        lastShownAtFirst = GetOpenMenuEntryRect(60, &row);
    });
    // Up to six pages: each step taps 4 pixels above the box's bottom only while entry 60 is still
    // hidden, so surplus steps do nothing.
    for (int page = 0; page < 6; ++page) {
        Then([] {
            RECT box{};
            GetOpenMenuRect(&box);
            if (RECT row{}; !GetOpenMenuEntryRect(60, &row)) Tap(POINT{(box.left + box.right) / 2, box.bottom - 4});
        });
    }
    Then([this] { TapEntry(60); });
    TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 0, 0, owner_, nullptr);
    EXPECT_FALSE(lastShownAtFirst);
    // Entry 60 has id 200 + 59 = 259.
    EXPECT_EQ(TakeCommands(), std::vector<UINT>{259});
}

// The options sheet's 28-entry lines list on a landscape screen: scrolled
// to its end and back, the first entry comes into view again.
TEST_F(MenuTest, TallMenuScrolledDownAndBackReachesItsFirstEntry) {
    // Replaces the portrait screen that SetUp made with a 320x240 one for this test.
    ASSERT_TRUE(SetScreenSize(320, 240));
    ASSERT_TRUE(CreateScreen(320, 240));
    menu_ = CreatePopupMenu();
    for (UINT i = 0; i < 28; ++i) {
        // Each text is i + 3 as two digits, tens then units: i = 0 gives "03" and i = 27 gives
        // "30".
        const std::u16string text = u"" + std::u16string(1, static_cast<char16_t>(u'0' + (i + 3) / 10)) +
                                    std::u16string(1, static_cast<char16_t>(u'0' + (i + 3) % 10));
        AppendMenuW(menu_, MF_STRING, 100 + i, text.c_str());
    }
    auto tapArrow = [](bool down) {
        RECT box{};
        GetOpenMenuRect(&box);
        // Taps 4 pixels inside the box's bottom edge to scroll down, or inside its top edge to
        // scroll up.
        Tap(POINT{(box.left + box.right) / 2, down ? box.bottom - 4 : box.top + 4});
    };
    bool lastShown = false;
    // Eight taps down must bring entry 28 into view, and eight taps back up must bring entry 1
    // into view again. Each flag is read inside a step while the menu is open.
    for (int page = 0; page < 8; ++page) Then([&] { tapArrow(true); });
    Then([&] {
        RECT row{};
        lastShown = GetOpenMenuEntryRect(28, &row);
    });
    for (int page = 0; page < 8; ++page) Then([&] { tapArrow(false); });
    bool firstShown = false;
    Then([&] {
        RECT row{};
        firstShown = GetOpenMenuEntryRect(1, &row);
    });
    Then([this] { TapEntry(1); });
    // The menu opens at y=40, so its box starts below the top of the screen; entry 1 has id 100.
    TrackPopupMenuEx(menu_, TPM_LEFTALIGN, 0, 40, owner_, nullptr);
    EXPECT_TRUE(lastShown);
    EXPECT_TRUE(firstShown) << "scrolling up stopped short of the first entry";
    EXPECT_EQ(TakeCommands(), std::vector<UINT>{100});
}
