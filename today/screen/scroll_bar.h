// The Today window's vertical scroll bar: where its thumb lies for a list
// position, and how it looks. It sits in the window's non-client strip at the
// right, SM_CXVSCROLL wide.
#pragma once

#include "platform/types.h"

struct ScrollBarGeometry {
    RECT bar;    // the whole strip
    RECT thumb;  // the part standing for what is on the screen
};

// `bar` is the strip in any coordinates; the thumb is placed in the same.
// A list no taller than the view gets a thumb filling the bar.
ScrollBarGeometry ComputeScrollBar(const RECT& bar, int totalHeight, int viewHeight, int scrollOffset);
// List offset for a thumb moved by `thumbDelta` pixels from `startOffset`.
int ScrollOffsetForThumbMove(const ScrollBarGeometry& geometry, int totalHeight, int viewHeight,
                             int startOffset, int thumbDelta);
void PaintScrollBar(HDC dc, const ScrollBarGeometry& geometry);
