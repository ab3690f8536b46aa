/*
 * Creates pixel surfaces after checking their size, and lets drawing code report changes to the
 * screen. MakeSurface gets a zeroed buffer from ZeroedAllocator and writes the fill only when its
 * stored form is non-zero. NoteSurfaceChanged bumps the screen generation only for a surface
 * marked isScreen.
 */
#include "gdi/surface.h"

#include <algorithm>
#include <new>

#include "gdi/screen_state.h"

namespace gdi {

bool ValidSurfaceSize(int width, int height) {
    // The product is taken in long long so 16384 x 16384 can't overflow int; that size, 256M
    // pixels, is over kMaxSurfacePixels and is refused.
    return width >= 1 && height >= 1 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
           static_cast<long long>(width) * height <= kMaxSurfacePixels;
}

SurfacePtr MakeSurface(int width, int height, bool mono, Pixel fill) {
    if (!ValidSurfaceSize(width, height)) return nullptr;
    auto surface = std::make_shared<Surface>();
    surface->width = width;
    surface->height = height;
    surface->mono = mono;
    try {
        // Black, the usual fill, is what the memory already holds.
        surface->pixels = PixelBuffer(static_cast<size_t>(width) * height);
        // The fill goes through Store, so a mono surface fills with the quantized colour; a fill
        // stored as zero skips the pass.
        if (const Pixel stored = surface->Store(fill); stored != 0)
            std::fill(surface->pixels.begin(), surface->pixels.end(), stored);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return surface;
}

void NoteSurfaceChanged(const Surface& surface) {
    if (surface.isScreen) BumpScreenGeneration();
}

}  // namespace gdi
