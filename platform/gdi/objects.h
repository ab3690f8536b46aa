// The drawing objects behind HPEN, HBRUSH, HBITMAP and HICON. Fonts live in
// font.h, DCs in dc.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/region.h"
#include "gdi/surface.h"
#include "platform/gdi.h"

namespace gdi {

struct PenObject {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    bool IsNull() const { return style == PS_NULL; }
};

struct BrushObject {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    bool IsNull() const { return style == BS_NULL; }
};

struct BitmapObject {
    SurfacePtr surface;
    // The one DC this bitmap is selected into (also through saved states).
    const void* ownerDc = nullptr;
};

// An icon: its colours and which pixels are opaque (1) or transparent (0).
struct IconObject {
    SurfacePtr color;
    std::vector<std::uint8_t> opaque;
};

std::shared_ptr<PenObject> ResolvePen(const void* handle);
std::shared_ptr<BrushObject> ResolveBrush(const void* handle);
std::shared_ptr<BitmapObject> ResolveBitmap(const void* handle);
std::shared_ptr<IconObject> ResolveIcon(const void* handle);
// Regions are changed in place by the region calls (under GdiMutex).
std::shared_ptr<Region> ResolveRegion(const void* handle);

// A new 32-bit or monochrome bitmap handle around `surface`.
HBITMAP AddBitmap(SurfacePtr surface);
HICON AddIcon(std::shared_ptr<IconObject> icon);
HRGN AddRegion(Region region);

// Stock objects, made on first use. The 1 x 1 bitmap is what a new memory DC holds.
HGDIOBJ StockObject(int which);
HBITMAP StockBitmap();

}  // namespace gdi
