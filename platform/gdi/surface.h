// A rectangle of pixels: a bitmap's contents or the screen. Monochrome
// surfaces store only black and white, so whatever is drawn into them is
// quantized on the way in. Drawing marks the screen surface as changed so the
// host knows to present a new frame.
#pragma once

#include <memory>
#include <vector>

#include "gdi/color.h"

namespace gdi {

// Largest side of any surface; keeps width * height * 4 far from overflow.
constexpr int kMaxSurfaceSide = 16384;
constexpr long long kMaxSurfacePixels = 64LL * 1024 * 1024;

struct Surface {
    int width = 0;
    int height = 0;
    bool mono = false;
    bool isScreen = false;
    std::vector<Pixel> pixels;

    Pixel* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const Pixel* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    Pixel Store(Pixel p) const { return mono ? QuantizeMono(p) : p; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
using SurfacePtr = std::shared_ptr<Surface>;

// nullptr when the size is out of range or memory runs out.
SurfacePtr MakeSurface(int width, int height, bool mono, Pixel fill);
bool ValidSurfaceSize(int width, int height);

// Call after drawing into `surface`; a change to the screen bumps the
// screen generation.
void NoteSurfaceChanged(const Surface& surface);

}  // namespace gdi
