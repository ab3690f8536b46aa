// Dialogs from module templates and their controls, operated with the
// stylus; and property sheets: tabs, the pages' say in leaving, handles.
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/menu_host.h"
#include "platform/property_sheet.h"
#include "platform/property_sheet_host.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"

namespace {

// The control ids are those of the item template below; the OK button uses IDOK, so the dialog
// procedure's IDOK check ends the dialog when the OK button is tapped.
enum : WORD { kTemplate = 7, kCheckId = 10, kListId = 11, kSwatchId = 12, kLabelId = 13, kOkId = IDOK };

// Positions and sizes are in dialog units, not pixels. The swatch is BS_OWNERDRAW, so its painting
// reaches the dialog procedure as WM_DRAWITEM.
const DialogItemTemplate kItems[] = {
    {u"button", u"Check me", kCheckId, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 4, 4, 80, 10, 0},
    {u"combobox", nullptr, kListId, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 4, 20, 60, 80, 0},
    {u"button", u"", kSwatchId, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 4, 40, 25, 8, 0},
    {u"button", u"OK", kOkId, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 100, 40, 14, 0},
    {u"static", u"A label", kLabelId, WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 60, 80, 10, 0},
};
// 160 by 120 units, in Tahoma at size 8, the font that MapDialogRect uses to convert units; the 5
// matches the five entries of kItems.
const DialogTemplate kDialog{0x80800040, 0, 0, 160, 120, u"Test", u"Tahoma", 8, kItems, 5};
// Resource id kTemplate maps to kDialog; SetUp hands this table to the registered module, so any
// other id, such as 99, is not found.
const ModuleBlob kBlobs[] = {{kTemplate, &kDialog}};

// What the dialog procedure saw.
struct Seen {
    HBRUSH labelBrush = nullptr;  // answers WM_CTLCOLORSTATIC for the label when set
    LPARAM initParam = 0;
    // The whole wParam of each WM_COMMAND, in arrival order: the control id in the low word and
    // the notification code in the high word.
    std::vector<WPARAM> commands;
    // Ids of the owner-drawn buttons that reached WM_DRAWITEM with a device context.
    std::vector<UINT> drawnIds;
};
// Global because the dialog procedure gets no pointer to the fixture; SetUp resets it for every
// test.
Seen seen;

INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The combobox is filled here, so every test that creates the dialog starts with three strings
    // and no selection.
    case WM_INITDIALOG: {
        seen.initParam = lParam;
        HWND list = GetDlgItem(dialog, kListId);
        for (const char16_t* text : {u"one", u"two", u"three"})
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        return TRUE;
    }
    case WM_COMMAND:
        seen.commands.push_back(wParam);
        // 42 becomes DialogBoxParamW's result in the modal test; the modeless dialogs of the other
        // tests are closed with DestroyWindow instead.
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, 42);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // Without a brush, FALSE leaves the label in the default colours, which the repaint
        // comparison relies on; returning the brush as INT_PTR is how a dialog procedure answers
        // WM_CTLCOLORSTATIC.
        if (seen.labelBrush && reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kLabelId)) {
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
            return reinterpret_cast<INT_PTR>(seen.labelBrush);
        }
        return FALSE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Counting only calls with a DC makes the expected {kSwatchId} mean that the swatch got
        // exactly one such call while the dialog was shown, and no other button got any.
        if (item->CtlType == ODT_BUTTON && item->hDC) seen.drawnIds.push_back(item->CtlID);
        return TRUE;
    }
    default: return FALSE;
    }
}

class DialogManagerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        descriptor_.dialogs = kBlobs;
        descriptor_.dialogCount = 1;
        // The returned handle is the instance passed to CreateDialogParamW, DialogBoxParamW and
        // CreatePropertySheetPageW; TearDown unregisters it.
        instance_ = RegisterModuleDescriptor(reinterpret_cast<const void*>(&TestDialogProc), &descriptor_);
        seen = Seen{};
        // Drops menu answers left by an earlier test, so a stale one cannot choose a combobox
        // entry here.
        ClearMenuAnswers();
    }
    void TearDown() override {
        UnregisterModuleDescriptor(instance_);
        DialogTest::TearDown();
    }
    // A step that taps control `id` of the dialog near its left end.
    static void TapControl(HWND dialog, WORD id) {
        RECT rect{};
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        // The tap lands 4 pixels in from the control's left edge at half its height, in the screen
        // coordinates that GetWindowRect gives.
        DialogSteps::Tap(POINT{rect.left + 4, (rect.top + rect.bottom) / 2});
        // Running until idle lets the control finish reacting, including its WM_COMMAND to the
        // dialog, before the caller checks.
        RunUntilIdle();
    }

    ModuleDescriptor descriptor_{};
    HINSTANCE instance_ = nullptr;
};

TEST_F(DialogManagerTest, ControlsAtTheirPlacesAndOperatedByTheStylus) {
    HWND dialog = CreateDialogParamW(instance_, MAKEINTRESOURCEW(kTemplate), owner_, &TestDialogProc, 77);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    // Idle first, so the initial paint and its WM_DRAWITEM have happened before the check below.
    RunUntilIdle();
    EXPECT_EQ(seen.initParam, 77);
    EXPECT_EQ(seen.drawnIds, std::vector<UINT>{kSwatchId}) << "the owner-drawn button is drawn by its parent";

    // The OK button's template rectangle in dialog units: left 100, top 100, right 100+40, bottom
    // 100+14.
    RECT units{100, 100, 140, 114};
    // MapDialogRect yields client pixels while GetWindowRect gives screen pixels, hence the offset
    // by the client origin before comparing.
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    RECT ok{};
    GetWindowRect(GetDlgItem(dialog, kOkId), &ok);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    OffsetRect(&units, origin.x, origin.y);
    EXPECT_TRUE(EqualRect(&units, &ok)) << "the template's units, converted with the dialog's font";
    // 240 / 160 gives 1.5 pixels per horizontal unit, so a left edge at 100 units lands 150 pixels
    // into the client area.
    EXPECT_EQ(units.left - origin.x, 150) << "160 units fill the 240-pixel screen";

    TapControl(dialog, kCheckId);
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kCheckId), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    // The second tap would uncheck an enabled box, so a box still checked shows that the disabled
    // control ignored it.
    EnableWindow(GetDlgItem(dialog, kCheckId), FALSE);
    TapControl(dialog, kCheckId);
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kCheckId), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED))
        << "a disabled box ignores the pen";

    // With the answer 2 pushed, tapping the list is expected to leave index 1, the entry "two",
    // selected.
    PushMenuAnswer(2);
    TapControl(dialog, kListId);
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kListId), CB_GETCURSEL, 0, 0), 1);
    // Only one BN_CLICKED appears, because the tap on the disabled box sent nothing.
    const std::vector<WPARAM> expected{MAKEWPARAM(kCheckId, BN_CLICKED), MAKEWPARAM(kListId, CBN_SELCHANGE)};
    EXPECT_EQ(seen.commands, expected);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, ControlsRepaintedWithoutErasingShowTheSamePixels) {
    HWND dialog = CreateDialogParamW(instance_, MAKEINTRESOURCEW(kTemplate), owner_, &TestDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    RunUntilIdle();
    const PixelImage once = ReadScreen();
    // A non-erasing invalidate reaches every control; none may draw its
    // anti-aliased text over what it drew before.
    for (int i = 0; i < 10; ++i) {
        InvalidateRect(dialog, nullptr, FALSE);
        RunUntilIdle();
    }
    EXPECT_TRUE(ReadScreen().pixels == once.pixels);

    // The parent's answer to WM_CTLCOLORSTATIC is the label's background and text colour.
    seen.labelBrush = CreateSolidBrush(RGB(0, 0, 255));
    HWND label = GetDlgItem(dialog, kLabelId);
    // Invalidating just the label makes it ask its parent for colours again through
    // WM_CTLCOLORSTATIC.
    InvalidateRect(label, nullptr, FALSE);
    RunUntilIdle();
    RECT rect{};
    GetWindowRect(label, &rect);
    // RECT's right and bottom are exclusive, so this is the label's bottom-right pixel, away from
    // its left-aligned text, where only the brush shows.
    EXPECT_EQ(GetScreenPixel(rect.right - 1, rect.bottom - 1), RGB(0, 0, 255));
    bool redText = false;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF pixel = GetScreenPixel(x, y);  // anti-aliased: red blended over blue
            // Anti-aliased text is not pure red, so any pixel with more red than blue counts as
            // text drawn in the returned colour.
            redText = redText || GetRValue(pixel) > GetBValue(pixel);
        }
    EXPECT_TRUE(redText);
    // The dialog goes before the brush, because the procedure hands the brush out whenever the
    // label paints.
    DestroyWindow(dialog);
    DeleteObject(seen.labelBrush);
    seen.labelBrush = nullptr;
}

TEST_F(DialogManagerTest, ListMessages) {
    HWND dialog = CreateDialogParamW(instance_, MAKEINTRESOURCEW(kTemplate), owner_, &TestDialogProc, 0);
    HWND list = GetDlgItem(dialog, kListId);
    // The dialog is never shown; WM_INITDIALOG has already added the three strings and selected
    // none.
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), CB_ERR) << "no selection at first";
    // Index 3 is one past the last of the three items.
    EXPECT_EQ(SendMessageW(list, CB_SETCURSEL, 3, 0), CB_ERR) << "past the end";
    EXPECT_EQ(SendMessageW(list, CB_SETCURSEL, 2, 0), 2);
    WCHAR text[16];
    // The result is the length without the terminator: "three" is 5 units.
    EXPECT_EQ(SendMessageW(list, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::u16string(text), u"three");
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), CB_ERR);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, ModalDialogReturnsWhatEndDialogGave) {
    // The step is queued before DialogBoxParamW because that call does not return until EndDialog;
    // the step runs while the dialog is open.
    steps_.Then([] {
        // The foreground window counts as the dialog only if it has an OK child.
        HWND dialog = GetDlgItem(GetForegroundWindow(), kOkId) ? GetForegroundWindow() : nullptr;
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(IsWindowEnabled(GetWindow(dialog, GW_OWNER))) << "the owner is disabled meanwhile";
        TapControl(dialog, kOkId);
    });
    EXPECT_EQ(DialogBoxParamW(instance_, MAKEINTRESOURCEW(kTemplate), owner_, &TestDialogProc, 0), 42);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    // Id 99 is not in kBlobs, so no dialog opens and no step is needed.
    EXPECT_EQ(DialogBoxParamW(instance_, MAKEINTRESOURCEW(99), owner_, &TestDialogProc, 0), -1);
}

// A page that refuses to be left while `holdPage` is set.
bool holdPage = false;
// The code of every WM_NOTIFY from any page, in order; both pages share one procedure, so their
// codes interleave.
std::vector<UINT> notifications;

INT_PTR TestPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    // Outside WM_NOTIFY the result is TRUE only for WM_INITDIALOG.
    if (message != WM_NOTIFY) return message == WM_INITDIALOG;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    notifications.push_back(header->code);
    // The answer to PSN_KILLACTIVE travels in DWL_MSGRESULT: TRUE keeps the page and FALSE lets it
    // go. Returning TRUE makes the sheet read that answer.
    if (header->code == PSN_KILLACTIVE) SetWindowLongPtrW(page, DWL_MSGRESULT, holdPage ? TRUE : FALSE);
    return TRUE;
}

// Derives from DialogManagerTest for its registered module, so both pages are built from
// kTemplate.
class PropertySheetTest : public DialogManagerTest {
protected:
    HPROPSHEETPAGE MakePage() {
        PROPSHEETPAGEW page{};
        page.dwSize = sizeof page;
        page.hInstance = instance_;
        page.pszTemplate = MAKEINTRESOURCEW(kTemplate);
        page.pfnDlgProc = &TestPageProc;
        return CreatePropertySheetPageW(&page);
    }
    static void TapTab(int index) {
        RECT tab{};
        ASSERT_TRUE(GetPropertySheetTabRect(index, &tab));
        DialogSteps::Tap(POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
        RunUntilIdle();
    }
};

TEST_F(PropertySheetTest, TabsSwitchPagesUnlessThePageHoldsOn) {
    HPROPSHEETPAGE pages[] = {MakePage(), MakePage()};
    // These globals are not reset by SetUp.
    notifications.clear();
    holdPage = false;
    // -1 stays if the step never ran, which fails the checks below.
    int afterSwitch = -1;
    int afterHold = -1;
    steps_.Then([&] {
        TapTab(1);
        afterSwitch = GetPropertySheetCurrentIndex();
        holdPage = true;
        TapTab(0);
        afterHold = GetPropertySheetCurrentIndex();
        // Released before the OK step, so that closing the sheet is not refused.
        holdPage = false;
    });
    steps_.Then([] {
        RECT ok{};
        ASSERT_TRUE(GetPropertySheetOkRect(&ok));
        DialogSteps::Tap(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
        RunUntilIdle();
    });
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_MAXIMIZE;
    header.hwndParent = owner_;
    header.nPages = 2;
    // Index 9 is past the two pages, so the sheet opens on the first page.
    header.nStartPage = 9;  // out of range: the first page
    header.phpage = pages;
    EXPECT_EQ(PropertySheetW(&header), 1);
    EXPECT_EQ(afterSwitch, 1);
    EXPECT_EQ(afterHold, 1) << "a TRUE result to PSN_KILLACTIVE keeps the page";
    // Page 0 is activated at the start and left on the tap on tab 1, then page 1 is activated.
    // Page 1 refuses the tap on tab 0, so no activation follows. Page 1 is left again on OK, and
    // then each of the two pages gets PSN_APPLY.
    const std::vector<UINT> expected{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_SETACTIVE, PSN_KILLACTIVE,
                                     PSN_KILLACTIVE, PSN_APPLY,     PSN_APPLY};
    EXPECT_EQ(notifications, expected);
    EXPECT_EQ(GetOpenPropertySheet(), nullptr);
    // Each handle is destroyed once, so the second call on pages[0] must fail.
    for (HPROPSHEETPAGE page : pages) EXPECT_TRUE(DestroyPropertySheetPage(page));
    EXPECT_FALSE(DestroyPropertySheetPage(pages[0])) << "a destroyed handle";
    EXPECT_EQ(PropertySheetW(&header), -1) << "pages that are gone";
}

}  // namespace
