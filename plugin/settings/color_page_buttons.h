// A colour button's click on a page: the chooser opens on the field's colour
// and the button shows what was chosen.
#pragma once

#include "platform/types.h"

// Does nothing when `id` is not a colour button.
void PickButtonColor(HWND page, WORD id);
