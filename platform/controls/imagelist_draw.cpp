// Drawing image list images, and converting between images and icons.
#include <algorithm>

#include "controls/imagelist_store.h"
#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/object_table.h"
#include "gdi/objects.h"
#include "gdi/raster.h"
#include "gdi/record.h"
#include "platform/kernel.h"

using namespace controls;

namespace {

gdi::MaskMode ModeFor(const ImageListObject& list, UINT style) {
    // ILD_MASK wins over ILD_IMAGE. An unmasked list always ignores its mask.
    if (style & ILD_MASK) return gdi::MaskMode::MaskOnly;
    if ((style & ILD_IMAGE) || !list.Masked()) return gdi::MaskMode::IgnoreMask;
    return gdi::MaskMode::Masked;
}

BOOL DrawImageOf(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, int width, int height, COLORREF background,
                 UINT style, const char* call) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    gdi::DcObject* dc = gdi::ResolveDc(dcHandle);
    if (!list || !dc || index < 0 || index >= list->count) return FALSE;
    // A width or height of 0 or less means the full image, and larger values are clamped. Width 40
    // with cx=16 draws 16 columns.
    const int w = width > 0 ? std::min(width, list->cx) : list->cx;
    const int h = height > 0 ? std::min(height, list->cy) : list->cy;
    // The record is made before drawing, with the clamped rectangle.
    if (gdi::ShouldRecord(dcHandle)) {
        GdiRecord record = gdi::MakeRecord(call, *dc);
        gdi::SetRecordRect(record, *dc, RECT{x, y, x + w, y + h});
        record.imageList = handle;
        record.imageIndex = index;
        record.flags = style;
        gdi::AddRecord(std::move(record));
    }
    // CLR_DEFAULT, which Draw always passes, takes the list's own background colour.
    if (background == CLR_DEFAULT) background = list->bkColor;
    // ILD_TRANSPARENT never fills; ILD_NORMAL fills with a set background
    // colour; the mask is drawn whole, white where transparent.
    const bool fill = (style & ILD_MASK) || (!(style & ILD_TRANSPARENT) && background != CLR_NONE);
    // Computed in every case but passed only when fill is set.
    const gdi::Pixel fillPixel = gdi::PixelFromColor(background);
    gdi::ImageView view = list->View(index);
    // Only width and height shrink; the stride stays cx, so rows are still read from the right
    // offsets.
    view.width = w;
    view.height = h;
    gdi::Canvas canvas = gdi::CanvasOf(*dc);
    gdi::DrawImage(canvas, canvas.ToDevice(POINT{x, y}), view, w, h, ModeFor(*list, style),
                   fill ? &fillPixel : nullptr);
    gdi::Finish(canvas);
    return TRUE;
}

}  // namespace

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return DrawImageOf(list, index, dc, x, y, 0, 0, CLR_DEFAULT, style, "ImageList_Draw");
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height, COLORREF background,
                      COLORREF, UINT style) {
    return DrawImageOf(list, index, dc, x, y, width, height, background, style, "ImageList_DrawEx");
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON iconHandle) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    auto icon = gdi::ResolveIcon(iconHandle);
    // -1 appends a new image. Nothing can fail after the append, so a failed call never leaves an
    // extra blank image.
    if (!list || !icon || index < -1 || index >= list->count) return -1;
    if (index == -1) index = list->AppendBlank();
    // The icon is scaled into the cell.
    const gdi::Surface& color = *icon->color;
    const size_t base = static_cast<size_t>(index) * list->ImageSize();
    for (int y = 0; y < list->cy; ++y) {
        for (int x = 0; x < list->cx; ++x) {
            // Nearest-pixel scaling by integer division. A 32-wide icon in a 16-wide cell maps x=5
            // to sx=10.
            const int sx = x * color.width / list->cx;
            const int sy = y * color.height / list->cy;
            const size_t at = base + static_cast<size_t>(y) * list->cx + x;
            const bool opaque = icon->opaque[static_cast<size_t>(sy) * color.width + sx] != 0;
            list->pixels[at] = opaque ? color.At(sx, sy) : gdi::kBlack;
            // Transparent icon pixels are stored black. An unmasked list makes them opaque black.
            list->opaque[at] = opaque || !list->Masked() ? 1 : 0;
        }
    }
    return index;
}

// The flags are ignored. Pixels and opacity are copied into a new icon, and null is returned if
// its surface can't be made.
HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    if (!list || index < 0 || index >= list->count) return nullptr;
    auto icon = std::make_shared<gdi::IconObject>();
    icon->color = gdi::MakeSurface(list->cx, list->cy, false, gdi::kBlack);
    if (!icon->color) return nullptr;
    const gdi::ImageView view = list->View(index);
    std::copy(view.pixels, view.pixels + list->ImageSize(), icon->color->pixels.begin());
    icon->opaque.assign(view.opaque, view.opaque + list->ImageSize());
    return gdi::AddIcon(std::move(icon));
}
