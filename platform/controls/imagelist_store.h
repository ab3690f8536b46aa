// The data behind an HIMAGELIST: equally sized images stored one after the
// other, each with its opacity mask. Lives in the GDI object table, so a
// destroyed list's handle resolves to nothing. Used under GdiMutex.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/image_draw.h"
#include "gdi/surface.h"
#include "platform/imagelist.h"

namespace controls {

struct ImageListObject {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF bkColor = CLR_NONE;
    int count = 0;
    std::vector<gdi::Pixel> pixels;    // image i at i * cx * cy
    std::vector<std::uint8_t> opaque;  // same layout

    bool Masked() const { return (flags & ILC_MASK) != 0; }
    size_t ImageSize() const { return static_cast<size_t>(cx) * cy; }
    gdi::ImageView View(int index) const;
    // Appends a blank (black, opaque) image and returns its index.
    int AppendBlank();
};

std::shared_ptr<ImageListObject> ResolveImageList(HIMAGELIST list);

// How a source picture's pixels become transparent.
struct MaskSource {
    const gdi::Surface* maskBitmap = nullptr;  // white = transparent
    bool byColor = false;
    gdi::Pixel color = 0;  // byColor: this colour is transparent (stored black)
};

// Copies the cx-wide column `column` of `image` into image slot `index`.
void CopyIntoSlot(ImageListObject& list, int index, const gdi::Surface& image, int column, const MaskSource& mask);

}  // namespace controls
