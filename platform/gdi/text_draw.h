// Puts a run of text on a canvas: the background box in OPAQUE mode, the
// glyphs blended in the text colour, then underline and strikeout.
#pragma once

#include <string_view>

#include "gdi/font.h"
#include "gdi/raster.h"

namespace gdi {

struct RunStyle {
    Pixel text = 0;
    bool opaque = false;
    Pixel background = kWhite;
    int tabWidth = 0;
    const int* dx = nullptr;  // per-unit advances overriding the font's
    int underlineIndex = -1;  // a mnemonic's character within the run
};

// (x, top) is the device position of the run's top-left cell corner.
// Returns the run's width.
int DrawRun(Canvas& canvas, Font& font, int x, int top, std::u16string_view text, const RunStyle& style);

}  // namespace gdi
