// Draws a picture with a transparency mask (icons, image lists) onto a
// canvas, scaled by nearest neighbour when the drawn size differs.
#pragma once

#include <cstdint>

#include "gdi/raster.h"

namespace gdi {

struct ImageView {
    const Pixel* pixels = nullptr;
    const std::uint8_t* opaque = nullptr;  // nullptr: all opaque
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels per row
};

enum class MaskMode {
    Masked,      // opaque pixels in colour, transparent ones untouched (or `background`)
    IgnoreMask,  // every pixel in colour
    MaskOnly,    // opaque pixels black, transparent ones untouched (or white with `background`)
};

// `background` non-null fills the transparent pixels with it.
void DrawImage(Canvas& canvas, POINT deviceTopLeft, const ImageView& image, int drawWidth, int drawHeight,
               MaskMode mode, const Pixel* background);

}  // namespace gdi
