// The paint pass: layout, header straight onto the window, then the agenda
// through the off-screen surfaces, copied to the window in one blit.
#pragma once

#include "platform/types.h"

// Paints the whole item and clears the repaint-pending flag; does not
// validate the window (the caller's default processing does).
void PaintItem(HWND window);
// The header row: host background, images, week number, date text.
void PaintHeader(HWND window, HDC windowDc);
