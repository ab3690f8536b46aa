/*
 * Drives the options sheet through the plug-in's exported dialog procedure. SetUp sets a 240 x 320
 * screen and registers the module descriptor as the resource instance; TearDown undoes both and
 * drains pending messages. Each Then helper only queues a step in steps_ that taps with the stylus
 * or inspects the current page. OpenOptions creates the host dialog; the queued steps act on the
 * open sheet, and the call returns once the sheet has closed. Saved reads the store back, so tests
 * judge results by what was written.
 */
#include "settings/options_fixture.h"

#include "platform/dialog.h"
#include "platform/menu_host.h"
#include "platform/property_sheet.h"
#include "platform/property_sheet_host.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/host/options_dialog_export.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/module_descriptor.h"
#include "plugin/settings/settings_store.h"

namespace {

// The export returns BOOL; a dialog procedure returns a pointer-sized value.
INT_PTR OptionsDialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return CustomItemOptionsDlgProc(dialog, message, wParam, lParam);
}

POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

}  // namespace

void OptionsSheetTest::SetUp() {
    ASSERT_TRUE(SetScreenSize(240, 320));
    ASSERT_TRUE(CreateScreen(240, 320));
    instance_ = RegisterModuleDescriptor(reinterpret_cast<const void*>(&DaybriteModuleDescriptor),
                                         DaybriteModuleDescriptor());
    ASSERT_NE(instance_, nullptr);
    SetResourceInstance(instance_);
    // Menu answers are cleared in both SetUp and TearDown, so answers one test queued but never
    // used cannot reach the next.
    ClearMenuAnswers();
}

void OptionsSheetTest::TearDown() {
    ClearMenuAnswers();
    SetResourceInstance(nullptr);
    UnregisterModuleDescriptor(instance_);
    // Flushes messages still pending after unregistering, so none are left for the next test.
    RunUntilIdle();
}

void OptionsSheetTest::OpenOptions() {
    EXPECT_EQ(CreateDialogParamW(instance_, MAKEINTRESOURCEW(IDD_OPTIONS_HOST), nullptr, &OptionsDialogThunk, 0),
              nullptr)
        << "the dialog destroys itself once the sheet is done";
    EXPECT_EQ(GetOpenPropertySheet(), nullptr);
    RunUntilIdle();
}

HWND OptionsSheetTest::CurrentPage() {
    return reinterpret_cast<HWND>(SendMessageW(GetOpenPropertySheet(), PSM_GETCURRENTPAGEHWND, 0, 0));
}

Settings OptionsSheetTest::Saved() {
    Settings record{};
    LoadSettings(&record);
    return record;
}

// Taps the centre of the tab at index, then checks that the sheet really moved to that page.
void OptionsSheetTest::ThenShowPage(int index) {
    steps_.Then([index] {
        RECT tab{};
        ASSERT_TRUE(GetPropertySheetTabRect(index, &tab));
        DialogSteps::Tap(Centre(tab));
        RunUntilIdle();
        EXPECT_EQ(GetPropertySheetCurrentIndex(), index);
    });
}

void OptionsSheetTest::ThenTapControl(WORD id) {
    steps_.Then([id] {
        HWND control = GetDlgItem(CurrentPage(), id);
        ASSERT_NE(control, nullptr) << "no control " << id << " on the page";
        RECT rect{};
        GetWindowRect(control, &rect);
        // Left part: a check box's box, a list's text, a button's face.
        DialogSteps::Tap(POINT{rect.left + 4, (rect.top + rect.bottom) / 2});
        RunUntilIdle();
    });
}

void OptionsSheetTest::ThenChoose(WORD id, int entry) {
    // The answer is pushed before the tap, so the list the tap opens finds its entry waiting.
    steps_.Then([entry] { PushMenuAnswer(entry); });
    ThenTapControl(id);
}

void OptionsSheetTest::ThenDone() {
    steps_.Then([] {
        RECT ok{};
        ASSERT_TRUE(GetPropertySheetOkRect(&ok));
        DialogSteps::Tap(Centre(ok));
        RunUntilIdle();
    });
}

void OptionsSheetTest::ThenCheck(std::function<void(HWND page)> check) {
    // The check is moved into the step and runs against whichever page is current when the step
    // runs.
    steps_.Then([check = std::move(check)] { check(CurrentPage()); });
}
