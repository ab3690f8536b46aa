// Opening the item's options the way the Today screen's settings do: a
// dialog from the module's template 500 run by its CustomItemOptionsDlgProc.
// The item's procedure runs its sheet modally inside the dialog's
// initialisation and destroys the dialog when the sheet closes, so the call
// returns once the user is done.
#pragma once

#include "platform/types.h"
#include "today/item_module.h"

// False when the module has no options procedure or the dialog could not be
// made from its template.
bool OpenItemOptions(const ItemModule& module, HWND parent);
// True while OpenItemOptions runs (the item's options are on the screen).
bool ItemOptionsOpen();
