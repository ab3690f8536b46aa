/*
 * Helpers that every options page calls from its dialog procedure. RememberPageIndex must run at
 * WM_INITDIALOG, because HandlePageNotify later reads the index back from DWL_USER to record
 * lastOptionsPage in the working copy. The check-box helpers walk a CheckBinding table of
 * pointers-to-member, so loading and storing reach the same field for a given id. ListSelection
 * and SetListSelection wrap the combo-box current selection.
 */
#include "plugin/settings/options_page.h"

#include "platform/controls.h"
#include "platform/kernel.h"
#include "platform/property_sheet.h"
#include "platform/window.h"
#include "plugin/resources/load_text.h"
#include "plugin/settings/live_settings.h"

namespace {

constexpr int kClassNameCapacity = 16;
constexpr int kTitleTextCapacity = 128;

}  // namespace

void RememberPageIndex(HWND page, LPARAM initParam) {
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(initParam);
    // Without a page record the stored index is 0, so the page then reports itself as the first
    // page.
    SetWindowLongPtrW(page, DWL_USER, record ? record->lParam : 0);
}

int PageIndex(HWND page) { return static_cast<int>(GetWindowLongPtrW(page, DWL_USER)); }

INT_PTR HandlePageNotify(HWND page, LPARAM lParam, UINT titleId) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header) return FALSE;
    if (header->code == PSN_SETACTIVE) {
        // The sheet's StartPage reads this field at the next opening, so the sheet reopens on the
        // last page shown.
        OptionsWorkingCopy().lastOptionsPage = static_cast<DWORD>(PageIndex(page));
        SetSheetTitle(page, LoadText(titleId));
        // Returning FALSE leaves activation to the sheet's default handling.
        return FALSE;
    }
    if (header->code == PSN_KILLACTIVE) {
        // FALSE in DWL_MSGRESULT lets the sheet leave the page, and returning TRUE says that
        // result was set.
        SetWindowLongPtrW(page, DWL_MSGRESULT, FALSE);
        return TRUE;
    }
    return FALSE;
}

void SetSheetTitle(HWND page, LPCWSTR title) {
    HWND sheet = GetParent(page);
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[kClassNameCapacity];
        // The class name is compared case-insensitively, and children whose class cannot be read
        // are skipped. Only the first match is retitled; with no match nothing changes.
        if (!GetClassNameW(child, name, kClassNameCapacity) || _wcsicmp(name, u"static") != 0) continue;
        WCHAR text[kTitleTextCapacity];
        _snwprintf(text, kTitleTextCapacity, u"Daybrite: %s", title);
        SetWindowTextW(child, text);
        return;
    }
}

void LoadCheckBoxes(HWND page, std::span<const CheckBinding> bindings) {
    const Settings& working = OptionsWorkingCopy();
    for (const CheckBinding& binding : bindings) {
        // Any nonzero field shows as checked.
        SendMessageW(GetDlgItem(page, binding.id), BM_SETCHECK, working.*binding.field ? BST_CHECKED : BST_UNCHECKED,
                     0);
    }
}

bool StoreCheckBox(HWND page, WORD id, std::span<const CheckBinding> bindings) {
    for (const CheckBinding& binding : bindings) {
        if (binding.id != id) continue;
        const LRESULT state = SendMessageW(GetDlgItem(page, id), BM_GETCHECK, 0, 0);
        // Only BST_CHECKED stores 1, so an indeterminate box stores 0.
        OptionsWorkingCopy().*binding.field = state == BST_CHECKED ? 1 : 0;
        return true;
    }
    return false;
}

int ListSelection(HWND page, WORD id) {
    const LRESULT selection = SendMessageW(GetDlgItem(page, id), CB_GETCURSEL, 0, 0);
    // CB_ERR, meaning no selection, becomes -1.
    return selection == CB_ERR ? -1 : static_cast<int>(selection);
}

void SetListSelection(HWND page, WORD id, int index) {
    SendMessageW(GetDlgItem(page, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
