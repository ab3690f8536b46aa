// The header row, drawn straight onto the window: logo, week number, date
// text and the six buttons.
#pragma once

#include "platform/types.h"

// The header row: host background, images, week number, date text.
void PaintHeader(HWND window, HDC windowDc);
