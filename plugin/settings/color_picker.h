// Picking one colour of the options working copy with the platform's colour
// chooser.
//
// The chooser is handed one of two process-wide tables of sixteen custom
// colours, picked by the depth of the owner's display: a palette of soft
// colours for 8 bits per pixel or more, the sixteen basic colours below that.
// The chooser may change a table; the change lasts while the module stays
// loaded and is never saved.
#pragma once

#include "platform/types.h"

constexpr int kCustomColorCount = 16;

// The table PickColor hands the chooser for a display of `bitsPerPixel`.
COLORREF* CustomColorsForDepth(int bitsPerPixel);

// The chosen colour, or `current` when the user cancels.
COLORREF PickColor(HWND owner, COLORREF current);
