// WM_PAINT: the paint pass of the item.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

void OnPaint(HWND window);
