// The dialog manager's keys: Tab and Shift+Tab through the tab stops, Enter
// for the default button, Escape for cancel (dialog.h describes them), and
// the default button a dialog answers to DM_GETDEFID.
#pragma once

#include <vector>

#include "platform/types.h"

namespace dialogs {

// The tab stops of `dialog` in the order they were made: visible, enabled
// windows with WS_TABSTOP, looked for inside child dialogs too.
std::vector<HWND> TabStops(HWND dialog);
// DM_GETDEFID's answer for a dialog with no DM_SETDEFID: its first
// BS_DEFPUSHBUTTON, as MAKELONG(id, DC_HASDEFID), else 0.
LRESULT FindDefaultButton(HWND dialog);
// Gives `control` the focus as Tab does: an edit's text is selected.
void FocusTabStop(HWND control);

}  // namespace dialogs
