// What every options page does alike: it keeps its index (0 to 7, from the
// page record's application value) in its DWL_USER word, records itself as
// LastOptionsPage and titles the sheet when it becomes active, lets itself be
// left, and binds its check boxes to fields of the options working copy.
#pragma once

#include <span>

#include "platform/dialog.h"
#include "plugin/settings/settings_record.h"

// A check box and the working-copy field it edits.
struct CheckBinding {
    WORD id;
    DWORD Settings::*field;
};

// WM_INITDIALOG: keeps the index from the PROPSHEETPAGEW in lParam.
void RememberPageIndex(HWND page, LPARAM initParam);
int PageIndex(HWND page);

// WM_NOTIFY for every page: PSN_SETACTIVE records the page and sets the
// sheet's title from string `titleId`; PSN_KILLACTIVE allows leaving.
// Returns the procedure's answer.
INT_PTR HandlePageNotify(HWND page, LPARAM lParam, UINT titleId);

// The sheet title static's text "Daybrite: <title>": the first "static"
// child of the page's parent, found by walking the children.
void SetSheetTitle(HWND page, LPCWSTR title);

// Puts each bound field into its check box.
void LoadCheckBoxes(HWND page, std::span<const CheckBinding> bindings);
// After a click on `id`: its field takes the box's state. False when `id` is
// not bound.
bool StoreCheckBox(HWND page, WORD id, std::span<const CheckBinding> bindings);

// The selection of list `id`, or -1 when there is none.
int ListSelection(HWND page, WORD id);
void SetListSelection(HWND page, WORD id, int index);
