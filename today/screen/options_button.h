// The Today screen's way into the item's options: an "Options" button in the
// bottom-right corner of the Today window and the item's own request
// (TODAYM_OPENITEMOPTIONS, which the item posts for its O key). Both end up
// in the opener the host set.
#pragma once

#include <functional>

#include "platform/types.h"

constexpr WORD kOptionsCommandId = 0x4F50;

// The button, a child of the Today window; NULL when it cannot be made.
HWND CreateOptionsButton(HWND todayWindow);
// What the command does; the host sets it once its item is loaded.
void SetOptionsOpener(std::function<void()> opener);
// The Today window's WM_COMMAND: true when it was the options command (and
// the opener ran).
bool HandleOptionsCommand(WPARAM wParam);
// The Today window's TODAYM_OPENITEMOPTIONS: runs the opener.
void HandleOptionsRequest();
