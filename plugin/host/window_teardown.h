// WM_DESTROY: the window's own teardown, in its fixed order.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

// WM_DESTROY's teardown; always 0.
LRESULT OnDestroy(HWND window);
