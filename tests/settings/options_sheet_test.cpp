// The options sheet end to end through the module's export: every change is
// made with the stylus on the sheet, and what counts is what is saved.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/controls.h"
#include "platform/dialog_host.h"
#include "platform/property_sheet_host.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/settings/color_buttons.h"
#include "plugin/settings/settings_store.h"
#include "settings/options_fixture.h"

namespace {

enum PageIndex { kContent = 0, kIcons, kColors, kAppointments, kView, kTimeStatus, kMore, kAbout };

// Compares against BST_CHECKED only, so an indeterminate box counts as unchecked.
bool Checked(HWND page, WORD id) { return SendMessageW(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND page, WORD id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
// The text of the sheet's title static.
std::u16string SheetTitle() {
    // Walks the sheet's direct children in order and returns the text of the first whose class is
    // "static". It returns empty if there is none.
    for (HWND child = GetWindow(GetOpenPropertySheet(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[16];
        GetClassNameW(child, name, 16);
        if (std::u16string(name) != u"static") continue;
        WCHAR text[128];
        GetWindowTextW(child, text, 128);
        return text;
    }
    return {};
}

int Selection(HWND page, WORD id) { return static_cast<int>(SendMessageW(GetDlgItem(page, id), CB_GETCURSEL, 0, 0)); }

// Compares the whole record byte for byte with the defaults. Each block in kSettingsBlocks must
// then exist under the plug-in key with exactly its size.
TEST_F(OptionsSheetTest, DoneWithoutChangesWritesEveryBlockWithItsDefaults) {
    ThenDone();
    OpenOptions();
    Settings defaults{};
    ResetSettings(&defaults);
    Settings saved = Saved();
    EXPECT_EQ(std::memcmp(&saved, &defaults, sizeof saved), 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const SettingsBlock& block : kSettingsBlocks) {
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExW(key, block.valueName, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, block.size);
    }
    RegCloseKey(key);
}

TEST_F(OptionsSheetTest, ContentChangesAndItsEnableRules) {
    // Entries count from 1; entry 10 is "12", which the saved linesToDisplay confirms.
    ThenChoose(IDC_CONTENT_LINES, 10);  // "12"
    // Turning tasks off disables the five task boxes but leaves their checks set.
    ThenTapControl(IDC_CONTENT_TASKS);
    ThenCheck([](HWND page) {
        for (WORD id : {IDC_CONTENT_APPOINTMENTS_FIRST, IDC_CONTENT_UNDATED, IDC_CONTENT_SPANNING, IDC_CONTENT_OVERDUE,
                        IDC_CONTENT_OVERDUE_DUE_DATE}) {
            EXPECT_FALSE(Enabled(page, id)) << id;
            EXPECT_TRUE(Checked(page, id)) << id << " keeps its check";
        }
        EXPECT_TRUE(Enabled(page, IDC_CONTENT_HIDE_PRIVATE)) << "appointments are still shown";
    });
    // Because the box is disabled, only the later tap, made after tasks are back on, changes it.
    ThenTapControl(IDC_CONTENT_OVERDUE);  // disabled: the tap does nothing
    ThenTapControl(IDC_CONTENT_TASKS);
    ThenCheck([](HWND page) {
        EXPECT_TRUE(Enabled(page, IDC_CONTENT_OVERDUE_DUE_DATE));
        EXPECT_TRUE(Enabled(page, IDC_CONTENT_APPOINTMENTS_FIRST));
    });
    ThenTapControl(IDC_CONTENT_OVERDUE);
    // Clearing overdue disables the due-date box, whose saved value stays 1.
    ThenCheck([](HWND page) { EXPECT_FALSE(Enabled(page, IDC_CONTENT_OVERDUE_DUE_DATE)); });
    ThenDone();
    OpenOptions();
    const Settings saved = Saved();
    EXPECT_EQ(saved.linesToDisplay, 12u);
    EXPECT_EQ(saved.showTasks, 1u);
    EXPECT_EQ(saved.showOverdueTasks, 0u);
    EXPECT_EQ(saved.showOverdueDueDate, 1u);
}

TEST_F(OptionsSheetTest, HourListsKeepEachOtherInOrder) {
    ThenShowPage(kAppointments);
    // Entry n is hour n - 1: entry 21 is 20:00, entry 19 is 18:00 at index 18, and entry 25 is 24.
    ThenChoose(IDC_APPOINTMENTS_START, 21);  // 20:00 while the end shows 22:00
    // An end chosen before the start pulls the start down to the same hour, so both show index 18.
    ThenChoose(IDC_APPOINTMENTS_END, 19);    // 18:00: the start follows down
    ThenCheck([](HWND page) {
        EXPECT_EQ(Selection(page, IDC_APPOINTMENTS_START), 18);
        EXPECT_EQ(Selection(page, IDC_APPOINTMENTS_END), 18);
    });
    // A start after the end pushes the end up to match; the end is then set to 24.
    ThenChoose(IDC_APPOINTMENTS_START, 21);  // 20:00: the end follows up
    ThenChoose(IDC_APPOINTMENTS_END, 25);    // the midnight that ends the day
    ThenDone();
    OpenOptions();
    const Settings saved = Saved();
    EXPECT_EQ(saved.dragStartHour, 20u);
    EXPECT_EQ(saved.dragEndHour, 24u);
}

TEST_F(OptionsSheetTest, ViewListFollowsItsBoxAndTheSheetReopensOnTheLastPage) {
    ThenShowPage(kView);
    // The minutes are chosen before the box tap disables the list, and the chosen 10 is still
    // saved.
    ThenChoose(IDC_VIEW_MINUTES, 10);
    ThenTapControl(IDC_VIEW_AUTO_RESET);
    ThenCheck([](HWND page) { EXPECT_FALSE(Enabled(page, IDC_VIEW_MINUTES)); });
    ThenDone();
    OpenOptions();
    Settings saved = Saved();
    EXPECT_EQ(saved.inactivityMinutes, 10u);
    EXPECT_EQ(saved.autoResetDay, 0u);
    // The sheet records the page it was on at ok. The second opening starts on that page.
    EXPECT_EQ(saved.lastOptionsPage, static_cast<DWORD>(kView));

    int opensOn = -1;
    steps_.Then([&] { opensOn = GetPropertySheetCurrentIndex(); });
    ThenDone();
    OpenOptions();
    EXPECT_EQ(opensOn, kView);
}

TEST_F(OptionsSheetTest, ALastPageOutOfRangeOpensTheFirst) {
    // 8 is one past kAbout (7), and 0xFFFFFFFF is the largest DWORD; both open on Content.
    for (DWORD last : {8u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(last);
        Settings record{};
        ResetSettings(&record);
        record.lastOptionsPage = last;
        SaveSettings(&record);
        int opensOn = -1;
        steps_.Then([&] { opensOn = GetPropertySheetCurrentIndex(); });
        ThenDone();
        OpenOptions();
        EXPECT_EQ(opensOn, kContent);
    }
}

TEST_F(OptionsSheetTest, ColourButtonPicksIntoItsField) {
    ThenShowPage(kTimeStatus);
    // The answer waits through the tap on the show box and is used by the chooser that the
    // line-colour tap opens.
    steps_.Then([] { PushDialogAnswer("00FF00"); });
    ThenTapControl(IDC_TIME_STATUS_SHOW);
    ThenTapControl(IDC_COLOR_BAR_LINE);
    ThenShowPage(kColors);
    // "cancel" leaves appointmentColor as it was; the test expects 0 to remain.
    steps_.Then([] { PushDialogAnswer("cancel"); });
    ThenTapControl(IDC_COLOR_APPOINTMENT);
    ThenDone();
    OpenOptions();
    const Settings saved = Saved();
    EXPECT_EQ(saved.showTimeStatusBar, 1u);
    EXPECT_EQ(saved.statusBarLineColor, RGB(0, 0xFF, 0));
    EXPECT_EQ(saved.appointmentColor, 0u) << "a cancelled chooser keeps the colour";
}

TEST_F(OptionsSheetTest, SchemesButtonLoadsAFileIntoTheColours) {
    // A 116-byte scheme file, all zero except the three bytes set below.
    std::string bytes(116, '\0');
    bytes[0] = '\x12';  // BackgroundCurrentDay, which has no button
    bytes[52] = '\x34';  // AppointmentColor
    bytes[88] = '\x01';  // the bar shown when it was saved: not taken
    const std::filesystem::path folder = std::filesystem::path(device_.path()) / "My Documents";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Night.dbc", std::ios::binary) << bytes;
    ThenShowPage(kColors);
    steps_.Then([] {
        // Both answers are queued before the tap, for the dialogs that the schemes button opens.
        PushDialogAnswer("no");
        PushDialogAnswer("Night.dbc");
    });
    ThenTapControl(IDC_COLORS_SCHEMES);
    ThenDone();
    OpenOptions();
    const Settings saved = Saved();
    EXPECT_EQ(saved.backgroundCurrentDay, 0x12u);
    EXPECT_EQ(saved.appointmentColor, 0x34u);
    // The bar stays off although byte 88 of the file is 1.
    EXPECT_EQ(saved.showTimeStatusBar, 0u);
}

TEST_F(OptionsSheetTest, TitlesAndTexts) {
    std::u16string title;
    std::u16string nav;
    std::u16string note;
    std::u16string version;
    // Read before any page switch, so the title is taken with the sheet's opening page showing.
    steps_.Then([&] {
        nav = GetNavBarText(GetOpenPropertySheet());
        title = SheetTitle();
    });
    ThenShowPage(kTimeStatus);
    ThenCheck([&](HWND page) {
        WCHAR text[512];
        GetWindowTextW(GetDlgItem(page, IDC_TIME_STATUS_NOTE), text, 512);
        note = text;
    });
    ThenShowPage(kAbout);
    ThenCheck([&](HWND page) {
        WCHAR text[64];
        GetWindowTextW(GetDlgItem(page, IDC_ABOUT_VERSION), text, 64);
        version = text;
    });
    ThenDone();
    OpenOptions();
    EXPECT_EQ(nav, u"Daybrite");
    EXPECT_EQ(title, u"Daybrite: Content Selection");
    EXPECT_NE(note.find(u"between the hours of 6A and 6P."), std::u16string::npos);
    // The expected version text includes its trailing space.
    EXPECT_EQ(version, u"Version 3.3 ");
}

}  // namespace
