// The options sheet: eight pages over the options working copy, loaded when
// the sheet opens and saved whatever way it closes (there is no cancel). It
// opens on LastOptionsPage, or the first page when that is out of range.
#pragma once

#include "platform/types.h"

constexpr int kOptionsPageCount = 8;

// Runs the sheet modally with `parent` (the host's options dialog) as its
// parent, then saves the working copy.
void RunOptionsSheet(HWND parent);

// The sheet callback: the empty menu bar and the navigation bar's text once
// the sheet exists, the version and the title on request.
int OptionsSheetCallback(HWND sheet, UINT message, LPARAM lParam);
