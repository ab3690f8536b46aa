// The options dialog's procedure, which the Today host opens for the item.
#pragma once

#include "platform/types.h"
#include "plugin/host/exports.h"

// Dialog procedure of the host's options dialog (template 500). Returns TRUE
// for the messages it handles, else FALSE.
DAYBRITE_EXPORT BOOL CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
