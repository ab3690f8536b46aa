// The options sheet's controls and the fields they edit: every check box and
// colour button writes its own field, the enable rules hold from the start,
// values outside a list's range survive, and the sheet saves however it is
// left.
#include <cstdio>

#include "platform/controls.h"
#include "platform/dialog_host.h"
#include "platform/menu_host.h"
#include "platform/property_sheet_host.h"
#include "platform/screen.h"
#include "platform/window_host.h"
#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/settings/color_buttons.h"
#include "plugin/settings/settings_store.h"
#include "settings/options_fixture.h"

namespace {

// Tab indexes of the sheet's pages as ThenShowPage taps them, so the order must match the sheet's
// tabs.
enum PageIndex { kContent = 0, kIcons, kColors, kAppointments, kView, kTimeStatus, kMore, kAbout };

bool Enabled(HWND page, WORD id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
// CB_GETCURSEL returns -1 when nothing is selected, which is what the out-of-range test expects.
int Selection(HWND page, WORD id) { return static_cast<int>(SendMessageW(GetDlgItem(page, id), CB_GETCURSEL, 0, 0)); }

// The record as ResetSettings leaves it: the baseline against which each tapped field is expected
// to flip.
Settings Defaults() {
    Settings record{};
    ResetSettings(&record);
    return record;
}

class OptionsFields : public OptionsSheetTest {
protected:
    // Saves the defaults with edit applied before the sheet is opened, so the next OpenOptions
    // loads them.
    static void Store(const std::function<void(Settings&)>& edit) {
        Settings record = Defaults();
        edit(record);
        SaveSettings(&record);
    }
};

// One check box: its page index, its control id and the DWORD field it edits.
struct CheckBox {
    int page;
    WORD id;
    DWORD Settings::*field;
};

// In tapping order: the boxes that others enable come last on their page.
const CheckBox kCheckBoxes[] = {
    {kContent, IDC_CONTENT_OVERDUE_DUE_DATE, &Settings::showOverdueDueDate},
    {kContent, IDC_CONTENT_OVERDUE, &Settings::showOverdueTasks},
    {kContent, IDC_CONTENT_SPANNING, &Settings::showSpanningTasks},
    {kContent, IDC_CONTENT_UNDATED, &Settings::showUndatedTasks},
    {kContent, IDC_CONTENT_HIDE_PRIVATE, &Settings::hidePrivate},
    {kContent, IDC_CONTENT_APPOINTMENTS_FIRST, &Settings::appointmentsFirst},
    {kContent, IDC_CONTENT_BIRTHDAYS, &Settings::showBirthdays},
    {kContent, IDC_CONTENT_TASKS, &Settings::showTasks},
    {kContent, IDC_CONTENT_APPOINTMENTS, &Settings::showAppointments},
    {kIcons, IDC_ICONS_ALL_DAY, &Settings::iconAllDay},
    {kIcons, IDC_ICONS_PRIORITY, &Settings::iconTaskPriority},
    {kIcons, IDC_ICONS_RECURRING, &Settings::iconRecurring},
    {kIcons, IDC_ICONS_REMINDER, &Settings::iconReminder},
    {kIcons, IDC_ICONS_PRIVATE, &Settings::iconPrivate},
    {kIcons, IDC_ICONS_OVERDUE, &Settings::iconOverdueTask},
    {kIcons, IDC_ICONS_CATEGORIES, &Settings::iconCategories},
    {kAppointments, IDC_APPOINTMENTS_HALF_HOUR, &Settings::halfHourCreation},
    {kAppointments, IDC_APPOINTMENTS_ITALIC, &Settings::pastItalic},
    {kAppointments, IDC_APPOINTMENTS_STRIKETHROUGH, &Settings::pastStrikethrough},
    {kView, IDC_VIEW_AUTO_RESET, &Settings::autoResetDay},
    {kTimeStatus, IDC_TIME_STATUS_SHOW, &Settings::showTimeStatusBar},
    {kMore, IDC_MORE_ICON_COLOR, &Settings::iconsInTextColor},
    {kMore, IDC_MORE_WEEK_NUMBER, &Settings::showWeekNumber},
};

// Taps every box once and expects each saved field to be the opposite of its default: 0 where the
// default is nonzero, 1 otherwise. A box made disabled by an earlier tap would ignore its own tap,
// which is why the order in the table matters.
TEST_F(OptionsFields, EveryCheckBoxOfEveryPageFlipsItsOwnField) {
    // -1 matches no page, so the first box always switches to its page before being tapped.
    int shown = -1;
    for (const CheckBox& box : kCheckBoxes) {
        // The page switches only when the box's page differs from the previous one, so the table
        // must keep each page's boxes together.
        if (box.page != shown) ThenShowPage(shown = box.page);
        ThenTapControl(box.id);
    }
    // These calls only queue steps. They act on the sheet once OpenOptions opens it.
    ThenDone();
    OpenOptions();
    const Settings before = Defaults();
    const Settings saved = Saved();
    for (const CheckBox& box : kCheckBoxes) {
        SCOPED_TRACE("page " + std::to_string(box.page) + ", box " + std::to_string(box.id));
        EXPECT_EQ(saved.*box.field, before.*box.field ? 0u : 1u);
    }
}

// One colour button: its page index, its control id and the COLORREF field it sets.
struct ColourButton {
    int page;
    WORD id;
    COLORREF Settings::*field;
};

const ColourButton kColourButtons[] = {
    {kColors, IDC_COLOR_DAY_BKGD_CURRENT, &Settings::dayBoxBkgdCurrentDay},
    {kColors, IDC_COLOR_DAY_BKGD_OTHER, &Settings::dayBoxBkgdOtherDays},
    {kColors, IDC_COLOR_DAY_BKGD_WEEKEND, &Settings::dayBoxBkgdWeekends},
    {kColors, IDC_COLOR_DAY_TEXT_CURRENT, &Settings::dayBoxTextCurrentDay},
    {kColors, IDC_COLOR_DAY_TEXT_OTHER, &Settings::dayBoxTextOtherDays},
    {kColors, IDC_COLOR_DAY_TEXT_WEEKEND, &Settings::dayBoxTextWeekends},
    {kColors, IDC_COLOR_MORE_CURRENT, &Settings::moreItemsIconCurrentDay},
    {kColors, IDC_COLOR_MORE_OTHER, &Settings::moreItemsIconOtherDays},
    {kColors, IDC_COLOR_MORE_WEEKEND, &Settings::moreItemsIconWeekends},
    {kColors, IDC_COLOR_APPOINTMENT, &Settings::appointmentColor},
    {kColors, IDC_COLOR_ALL_DAY, &Settings::allDayAppointmentColor},
    {kColors, IDC_COLOR_DATED_TASK, &Settings::datedTaskColor},
    {kColors, IDC_COLOR_BIRTHDAY, &Settings::birthdayColor},
    {kColors, IDC_COLOR_OVERDUE_TASK, &Settings::overdueTaskColor},
    {kColors, IDC_COLOR_UNDATED_TASK, &Settings::undatedTaskColor},
    {kTimeStatus, IDC_COLOR_BAR_LINE, &Settings::statusBarLineColor},
    {kTimeStatus, IDC_COLOR_BAR_ALL_DAY, &Settings::statusBarAllDayColor},
    {kTimeStatus, IDC_COLOR_BAR_FREE_MORNING, &Settings::statusBarFreeMorningColor},
    {kTimeStatus, IDC_COLOR_BAR_BUSY_MORNING, &Settings::statusBarBusyMorningColor},
    {kTimeStatus, IDC_COLOR_BAR_FREE_AFTERNOON, &Settings::statusBarFreeAfternoonColor},
    {kTimeStatus, IDC_COLOR_BAR_BUSY_AFTERNOON, &Settings::statusBarBusyAfternoonColor},
};

// Button i picks colour 0x0000(i+1)0 written as the chooser's RRGGBB answer.
COLORREF PickedColour(size_t i) { return RGB(0x10, static_cast<BYTE>(i + 1), 0x20); }

// For each button the chooser's answer is queued before the tap, so the answer is waiting when the
// tap opens the chooser.
TEST_F(OptionsFields, EveryColourButtonPicksIntoItsOwnField) {
    int shown = -1;
    for (size_t i = 0; i < std::size(kColourButtons); ++i) {
        const ColourButton& button = kColourButtons[i];
        if (button.page != shown) ThenShowPage(shown = button.page);
        char answer[8];
        // For i = 0 the answer is "100120", matching PickedColour(0) = RGB(0x10, 0x01, 0x20).
        // Eight bytes hold the six digits and the terminator.
        std::snprintf(answer, sizeof answer, "10%02X20", static_cast<unsigned>(i + 1));
        // Copies the text into a std::string because the char array ends with this iteration,
        // before the step runs.
        steps_.Then([answer = std::string(answer)] { PushDialogAnswer(answer); });
        ThenTapControl(button.id);
    }
    ThenDone();
    OpenOptions();
    const Settings saved = Saved();
    for (size_t i = 0; i < std::size(kColourButtons); ++i) {
        SCOPED_TRACE("button " + std::to_string(kColourButtons[i].id));
        EXPECT_EQ(saved.*kColourButtons[i].field, PickedColour(i));
    }
}

// Stores each row's two show flags and checks the Content page's enable state as the sheet first
// shows it, with no taps.
TEST_F(OptionsFields, TheContentEnableRulesHoldWhenTheSheetOpens) {
    struct Row {
        const char* what;
        DWORD appointments;
        DWORD tasks;
        std::vector<WORD> disabled;
        std::vector<WORD> enabled;
    };
    const Row rows[] = {
        {"tasks off", 1, 0,
         {IDC_CONTENT_APPOINTMENTS_FIRST, IDC_CONTENT_UNDATED, IDC_CONTENT_SPANNING, IDC_CONTENT_OVERDUE,
          IDC_CONTENT_OVERDUE_DUE_DATE},
         {IDC_CONTENT_HIDE_PRIVATE}},
        {"appointments off", 0, 1, {IDC_CONTENT_APPOINTMENTS_FIRST},
         {IDC_CONTENT_HIDE_PRIVATE, IDC_CONTENT_UNDATED, IDC_CONTENT_SPANNING, IDC_CONTENT_OVERDUE,
          IDC_CONTENT_OVERDUE_DUE_DATE}},
        {"both off", 0, 0,
         {IDC_CONTENT_APPOINTMENTS_FIRST, IDC_CONTENT_HIDE_PRIVATE, IDC_CONTENT_UNDATED, IDC_CONTENT_OVERDUE},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row overwrites the store before its own OpenOptions, so each opening loads only
        // that row's flags.
        Store([&](Settings& s) {
            s.showAppointments = row.appointments;
            s.showTasks = row.tasks;
        });
        // Captures row by reference. The step runs inside this iteration's OpenOptions, while row
        // still exists.
        ThenCheck([&](HWND page) {
            for (WORD id : row.disabled) EXPECT_FALSE(Enabled(page, id)) << id;
            for (WORD id : row.enabled) EXPECT_TRUE(Enabled(page, id)) << id;
        });
        ThenDone();
        OpenOptions();
    }
}

// Stores values that no list entry matches. Each list then shows no selection (-1), and pressing
// ok writes the stored values back unchanged.
TEST_F(OptionsFields, ListValuesOutOfRangeShowNoSelectionAndSurviveOk) {
    Store([](Settings& s) {
        s.linesToDisplay = 31;
        s.dragStartHour = 25;
        s.dragEndHour = 99;
        s.inactivityMinutes = 0;
    });
    // No page is shown first, so this check runs on the page the sheet opens with.
    ThenCheck([](HWND page) { EXPECT_EQ(Selection(page, IDC_CONTENT_LINES), -1); });
    ThenShowPage(kAppointments);
    ThenCheck([](HWND page) {
        EXPECT_EQ(Selection(page, IDC_APPOINTMENTS_START), -1);
        EXPECT_EQ(Selection(page, IDC_APPOINTMENTS_END), -1);
    });
    ThenShowPage(kView);
    ThenCheck([](HWND page) { EXPECT_EQ(Selection(page, IDC_VIEW_MINUTES), -1); });
    ThenDone();
    OpenOptions();
    const Settings saved = Saved();
    EXPECT_EQ(saved.linesToDisplay, 31u);
    EXPECT_EQ(saved.dragStartHour, 25u);
    EXPECT_EQ(saved.dragEndHour, 99u);
    EXPECT_EQ(saved.inactivityMinutes, 0u);
}

// There is no cancel: a change is kept when the sheet is left without "ok"
// (its steps run out, as when the user switches away) and when the host's
// loop is told to quit with the sheet open.
TEST_F(OptionsFields, TheSheetSavesHoweverItIsClosed) {
    // Each row pairs a label with the step that ends the sheet; the stored change must be saved in
    // every case.
    struct Row {
        const char* what;
        std::function<void()> close;
    };
    // For "left without ok" the close step does nothing, so the steps simply run out with the
    // sheet still open.
    const Row rows[] = {
        {"left without ok", [] {}},
        {"the window closes", [] { PostMessageW(GetOpenPropertySheet(), WM_CLOSE, 0, 0); }},
        {"the host quits", [] { PostQuitMessage(0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // showWeekNumber is stored as 1 and tapped once, so a saved 0 proves the tap was written.
        Store([](Settings& s) { s.showWeekNumber = 1; });
        ThenShowPage(kMore);
        ThenTapControl(IDC_MORE_WEEK_NUMBER);
        steps_.Then(row.close);
        OpenOptions();
        MSG quit;
        // Removes any WM_QUIT left by the "host quits" row, so it cannot end a later row's loop or
        // the teardown.
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        EXPECT_EQ(Saved().showWeekNumber, 0u);
    }
}

// A landscape screen leaves the Content page less height than its
// controls take: the page scrolls, and every box can be brought into view
// and tapped.
class OptionsOnALandscapeScreen : public OptionsFields {
protected:
    // The base SetUp runs first and sets 240 x 320; this then replaces it with a 320 x 240
    // landscape screen.
    void SetUp() override {
        OptionsFields::SetUp();
        ASSERT_TRUE(SetScreenSize(320, 240));
        ASSERT_TRUE(CreateScreen(320, 240));
    }
};

TEST_F(OptionsOnALandscapeScreen, EveryContentBoxCanBeScrolledIntoViewAndTapped) {
    bool scrolls = false;
    // The first step records whether the sheet offers a scroll strip; the test expects one on this
    // screen.
    steps_.Then([&] {
        RECT strip{};
        scrolls = GetPropertySheetScrollStrip(&strip) != FALSE;
    });
    for (const CheckBox& box : kCheckBoxes) {
        if (box.page != kContent) continue;
        steps_.Then([id = box.id] {
            RECT strip{};
            ASSERT_TRUE(GetPropertySheetScrollStrip(&strip));
            HWND control = GetDlgItem(CurrentPage(), id);
            // Tries up to 8 taps per box. Each pass re-measures the box and stops once the box
            // lies inside the strip; otherwise it taps near the strip edge on the box's side and
            // lets the scroll happen.
            for (int taps = 0; taps < 8; ++taps) {
                RECT rect{};
                GetWindowRect(control, &rect);
                if (rect.top >= strip.top && rect.bottom <= strip.bottom) break;
                // For example, with a strip from 100 to 200 and the box's top at 80, the tap lands
                // at y = 104.
                const int y = rect.top < strip.top ? strip.top + 4 : strip.bottom - 4;
                DialogSteps::Tap(POINT{(strip.left + strip.right) / 2, y});
                RunUntilIdle();
            }
        });
        ThenTapControl(box.id);
    }
    ThenDone();
    OpenOptions();
    EXPECT_TRUE(scrolls) << "the page does not fit, yet shows no way to scroll";
    const Settings before = Defaults();
    const Settings saved = Saved();
    // Only Content boxes were tapped, so only those are expected to differ from their defaults.
    for (const CheckBox& box : kCheckBoxes) {
        if (box.page != kContent) continue;
        SCOPED_TRACE("box " + std::to_string(box.id));
        EXPECT_EQ(saved.*box.field, before.*box.field ? 0u : 1u);
    }
}

// The lines list opened as a menu, scrolled to its end and back up by its
// arrows: "3", the first entry, comes back into view and can be chosen.
void ScrollTheLinesListDownAndUp(OptionsSheetTest& test, DialogSteps& steps, bool& lastShown, bool& firstShown) {
    // Taps 4 pixels inside the open menu's bottom edge to scroll down, or its top edge to scroll
    // up, at the horizontal centre. It fails if no menu is open.
    auto tapArrow = [](bool down) {
        RECT box{};
        ASSERT_TRUE(GetOpenMenuRect(&box)) << "the list did not open";
        DialogSteps::Tap(POINT{(box.left + box.right) / 2, down ? box.bottom - 4 : box.top + 4});
    };
    // Queues eight separate down taps, then records whether entry 28, the end checked, has a rect
    // on screen.
    for (int page = 0; page < 8; ++page) steps.Then([=] { tapArrow(true); });
    // Captures the caller's bools by reference. The steps run inside the caller's OpenOptions,
    // while those bools are still in scope.
    steps.Then([&] {
        RECT row{};
        lastShown = GetOpenMenuEntryRect(28, &row);
    });
    for (int page = 0; page < 8; ++page) steps.Then([=] { tapArrow(false); });
    steps.Then([&] {
        RECT row{};
        // Entry 1 is tapped at its centre only if it is back in view. That choice is what makes
        // the saved lines equal 3.
        firstShown = GetOpenMenuEntryRect(1, &row);
        if (firstShown) DialogSteps::Tap(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    });
    (void)test;
}

TEST_F(OptionsFields, TheLinesListScrolledDownAndUpReachesItsFirstEntry) {
    bool lastShown = false;
    bool firstShown = false;
    ThenTapControl(IDC_CONTENT_LINES);
    ScrollTheLinesListDownAndUp(*this, steps_, lastShown, firstShown);
    ThenDone();
    OpenOptions();
    EXPECT_TRUE(lastShown);
    EXPECT_TRUE(firstShown) << "scrolling up stopped short of 3";
    EXPECT_EQ(Saved().linesToDisplay, 3u);
}

TEST_F(OptionsOnALandscapeScreen, TheLinesListScrolledDownAndUpReachesItsFirstEntry) {
    bool lastShown = false;
    bool firstShown = false;
    ThenTapControl(IDC_CONTENT_LINES);
    ScrollTheLinesListDownAndUp(*this, steps_, lastShown, firstShown);
    ThenDone();
    OpenOptions();
    EXPECT_TRUE(lastShown);
    EXPECT_TRUE(firstShown) << "scrolling up stopped short of 3";
    EXPECT_EQ(Saved().linesToDisplay, 3u);
}

}  // namespace
