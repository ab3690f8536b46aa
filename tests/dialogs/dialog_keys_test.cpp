// The dialog manager's keys in a modal dialog: Tab and Shift+Tab through the
// tab stops in the order they were made, Enter for the focused or default
// button, Escape for cancel.
#include <functional>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"

namespace {

// kTemplate is the resource id of the dialog; kOtherId is a third button that also ends the
// dialog.
enum : WORD { kTemplate = 8, kEditId = 20, kCheckId = 21, kLabelId = 22, kOtherId = 30 };

// Items are listed in creation order, which is the Tab order: edit, check box, static, Other, OK,
// Cancel; the static lacks WS_TABSTOP, and OK is the only BS_DEFPUSHBUTTON.
const DialogItemTemplate kItems[] = {
    {u"Edit", u"", kEditId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 80, 12, 0},
    {u"button", u"Check", kCheckId, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 20, 80, 10, 0},
    {u"static", u"Label", kLabelId, WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 34, 80, 10, 0},
    {u"button", u"Other", kOtherId, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 100, 40, 14, 0},
    {u"button", u"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 100, 40, 14, 0},
    {u"button", u"Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 100, 100, 40, 14, 0},
};
// The last field, 6, is the number of entries in kItems.
const DialogTemplate kDialog{0x80800040, 0, 0, 160, 120, u"Keys", u"Tahoma", 8, kItems, 6};
// Maps resource id kTemplate to the dialog, so DialogBoxParamW can find it through the registered
// module.
const ModuleBlob kBlobs[] = {{kTemplate, &kDialog}};

// Returning TRUE for WM_INITDIALOG leaves the focus on the first tab stop; a click on OK, Cancel
// or Other ends the dialog with that button's id as the result, and every other message is left to
// the dialog manager.
INT_PTR KeysDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kOtherId)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Shift goes down before the key and comes up after it, so the key is seen as Shift+key.
void Press(UINT key, bool shift = false) {
    if (shift) InjectKeyDown(VK_SHIFT, KeyText::None);
    InjectKeyDown(key, KeyText::None);
    InjectKeyUp(key);
    if (shift) InjectKeyUp(VK_SHIFT);
}

// Each control is a direct child of the dialog, so the parent of the focused control is the
// dialog; with no focus, the result is null.
HWND DialogOf(HWND control) { return control ? GetParent(control) : nullptr; }

class DialogKeysTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        descriptor_.dialogs = kBlobs;
        descriptor_.dialogCount = 1;
        // The instance returned here is what Run passes for the template lookup; it is
        // unregistered in TearDown before the base class destroys the owner.
        instance_ = RegisterModuleDescriptor(reinterpret_cast<const void*>(&KeysDialogProc), &descriptor_);
    }
    void TearDown() override {
        UnregisterModuleDescriptor(instance_);
        DialogTest::TearDown();
    }
    INT_PTR Run() { return DialogBoxParamW(instance_, MAKEINTRESOURCEW(kTemplate), owner_, &KeysDialogProc, 0); }

    ModuleDescriptor descriptor_{};
    HINSTANCE instance_ = nullptr;
};

TEST_F(DialogKeysTest, TabAndShiftTabWalkTheTabStopsInOrder) {
    std::vector<int> focused;
    auto record = [&] { focused.push_back(GetDlgCtrlID(GetFocus())); };
    steps_.Then(record);  // the first tab stop has the focus from the start
    // Five Tabs from the edit reach Check, Other, OK, Cancel and then wrap back to the edit,
    // skipping the static; the Shift+Tab after them goes back to Cancel.
    for (int i = 0; i < 5; ++i) {
        steps_.Then([] { Press(VK_TAB); });
        steps_.Then(record);
    }
    steps_.Then([] { Press(VK_TAB, true); });
    steps_.Then(record);
    steps_.Then([] { Press(VK_ESCAPE); });
    EXPECT_EQ(Run(), IDCANCEL);
    const std::vector<int> expected = {kEditId, kCheckId, kOtherId, IDOK, IDCANCEL, kEditId, IDCANCEL};
    EXPECT_EQ(focused, expected) << "the static has no WS_TABSTOP and is passed over; Tab wraps round";
}

TEST_F(DialogKeysTest, TabIntoAnEditSelectsItsText) {
    // Both start at 9, so reading 0 and 3 afterwards shows that EM_GETSEL wrote them.
    DWORD start = 9;
    DWORD end = 9;
    // After "abc" is typed, Shift+Tab moves to Cancel and Tab wraps back to the edit, which then
    // has all three characters selected: 0 to 3.
    steps_.Then([] { InjectText(u"abc"); });
    steps_.Then([] { Press(VK_TAB, true); });
    steps_.Then([] { Press(VK_TAB); });
    steps_.Then([&] {
        SendMessageW(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        Press(VK_ESCAPE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
}

TEST_F(DialogKeysTest, EnterPressesTheFocusedOrDefaultButtonAndEscapeCancels) {
    struct Case {
        const char* what;
        std::vector<std::function<void()>> keys;
        INT_PTR result;
    };
    // From the edit, three Shift+Tabs go through Cancel, OK and Other, so Enter presses Other; a
    // single Shift+Tab reaches Cancel for Space; DM_SETDEFID goes to the dialog of the focused
    // edit.
    const Case cases[] = {
        {"Enter in the edit presses the default button", {[] { Press(VK_RETURN); }}, IDOK},
        {"Escape cancels", {[] { Press(VK_ESCAPE); }}, IDCANCEL},
        {"Enter on a focused push button presses it",
         {[] { Press(VK_TAB, true); }, [] { Press(VK_TAB, true); }, [] { Press(VK_TAB, true); },
          [] { Press(VK_RETURN); }},
         kOtherId},
        {"Space on a focused push button presses it", {[] { Press(VK_TAB, true); }, [] { Press(VK_SPACE); }},
         IDCANCEL},
        {"DM_SETDEFID moves the default",
         {[] { SendMessageW(DialogOf(GetFocus()), DM_SETDEFID, kOtherId, 0); }, [] { Press(VK_RETURN); }}, kOtherId},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Each case queues its steps and then runs a new dialog, which uses them up before the
        // next case starts.
        for (const auto& key : row.keys) steps_.Then(key);
        EXPECT_EQ(Run(), row.result);
    }
}

TEST_F(DialogKeysTest, TheDefaultButtonIsTheFirstDefPushButton) {
    LRESULT defaultId = 0;
    steps_.Then([&] {
        defaultId = SendMessageW(DialogOf(GetFocus()), DM_GETDEFID, 0, 0);
        Press(VK_ESCAPE);
    });
    Run();
    // DM_GETDEFID returns the button id in the low word and DC_HASDEFID in the high word.
    EXPECT_EQ(LOWORD(defaultId), IDOK);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
}

}  // namespace
