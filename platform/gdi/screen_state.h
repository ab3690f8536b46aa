// The screen surface and the overlays drawn over it when a frame is composed.
// Under GdiMutex, except the generation counter which is atomic.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/surface.h"

namespace gdi {

constexpr int kDefaultScreenWidth = 240;
constexpr int kDefaultScreenHeight = 320;

// The current screen, made at the default size on first use.
SurfacePtr ScreenSurface();
void BumpScreenGeneration();

// A picture over the screen at (x, y) in screen coordinates; `opaque` has one
// entry per pixel (0 transparent).
struct Overlay {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    std::vector<std::uint8_t> opaque;
};

// Drawn in this order: a host's notice under everything the device shows.
enum class OverlaySlot { Notice = 0, DragImage, Menu, Dialog, Count };

// nullptr removes the overlay.
void SetOverlay(OverlaySlot slot, const Overlay* overlay);
// Moves an overlay without copying its pixels; false when there is none.
bool MoveOverlay(OverlaySlot slot, int x, int y);

}  // namespace gdi
