// Creating, filling and destroying image lists.
#include <algorithm>

#include "controls/imagelist_store.h"
#include "gdi/gdi_lock.h"
#include "gdi/object_table.h"
#include "gdi/objects.h"
#include "platform/kernel.h"

namespace controls {

using gdi::Pixel;

// Both arrays hold image i at offset i * cx * cy, so for a 16x16 list image 2 starts at 512 in
// each. The view's stride is cx. Nothing here checks the index; callers check it against count
// first.
gdi::ImageView ImageListObject::View(int index) const {
    const size_t offset = static_cast<size_t>(index) * ImageSize();
    return gdi::ImageView{pixels.data() + offset, opaque.data() + offset, cx, cy, cx};
}

// Grows pixels and opaque by one whole image each, so their lengths stay count * ImageSize(). The
// post-increment returns the old count, which is the new image's index.
int ImageListObject::AppendBlank() {
    pixels.resize(pixels.size() + ImageSize(), gdi::kBlack);
    opaque.resize(opaque.size() + ImageSize(), 1);
    return count++;
}

// Looks the handle up only as an ImageList entry in the object table. On a miss it sets
// ERROR_INVALID_HANDLE and returns null, so callers just test the pointer.
std::shared_ptr<ImageListObject> ResolveImageList(HIMAGELIST list) {
    auto object = gdi::Objects().Get<ImageListObject>(list, gdi::ObjectKind::ImageList);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// Reads source columns column*cx to column*cx+cx-1 of rows 0 to cy-1. For example, cx=16 and
// column 2 read sx 32 to 47. Cells past the source's right or bottom edge become black,
// transparent in a masked list and opaque otherwise.
void CopyIntoSlot(ImageListObject& list, int index, const gdi::Surface& image, int column, const MaskSource& mask) {
    const size_t base = static_cast<size_t>(index) * list.ImageSize();
    for (int y = 0; y < list.cy; ++y) {
        for (int x = 0; x < list.cx; ++x) {
            const int sx = column * list.cx + x;
            const size_t at = base + static_cast<size_t>(y) * list.cx + x;
            if (y >= image.height || sx >= image.width) {
                list.pixels[at] = gdi::kBlack;
                list.opaque[at] = list.Masked() ? 0 : 1;
                continue;
            }
            Pixel pixel = image.At(sx, y);
            bool opaque = true;
            // The colour key is tested before the mask bitmap. A keyed pixel is stored black as
            // well as transparent, so drawing with the mask shows only the background there.
            if (list.Masked() && mask.byColor && pixel == mask.color) {
                opaque = false;
                pixel = gdi::kBlack;
            } else if (list.Masked() && mask.maskBitmap && mask.maskBitmap->Contains(sx, y)) {
                opaque = mask.maskBitmap->At(sx, y) != gdi::kWhite;
            }
            list.pixels[at] = pixel;
            list.opaque[at] = opaque ? 1 : 0;
        }
    }
}

namespace {

// Shared by Add and AddMasked. The number of images is the bitmap width divided by cx, and any
// remainder is dropped. A 100-wide bitmap with cx=16 gives 6 images, and its last 4 columns are
// ignored. It returns the index of the first new image, or -1.
int AddColumns(HIMAGELIST handle, HBITMAP image, const MaskSource& maskTemplate, HBITMAP maskBitmap) {
    auto list = ResolveImageList(handle);
    auto bitmap = gdi::ResolveBitmap(image);
    if (!list || !bitmap) return -1;
    MaskSource mask = maskTemplate;
    if (maskBitmap) {
        auto maskObject = gdi::ResolveBitmap(maskBitmap);
        if (!maskObject) return -1;
        mask.maskBitmap = maskObject->surface.get();
    }
    // Integer division: a bitmap narrower than cx gives 0 columns and is rejected as a bad
    // parameter.
    const int columns = bitmap->surface->width / list->cx;
    if (columns < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // count before appending is the index of the first image this call adds.
    const int first = list->count;
    for (int column = 0; column < columns; ++column)
        CopyIntoSlot(*list, list->AppendBlank(), *bitmap->surface, column, mask);
    return first;
}

}  // namespace
}  // namespace controls

using namespace controls;

// Both sides must lie between 1 and gdi::kMaxSurfaceSide. grow is ignored. The list starts empty
// and is registered in the object table while the GDI lock is held.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx < 1 || cy < 1 || cx > gdi::kMaxSurfaceSide || cy > gdi::kMaxSurfaceSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    (void)grow;
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = std::make_shared<ImageListObject>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    // initial is clamped to 0..256 and only reserves capacity. initial=4 with 16x16 images
    // reserves 1024 entries in each array.
    const size_t reserve = static_cast<size_t>(std::clamp(initial, 0, 256)) * list->ImageSize();
    list->pixels.reserve(reserve);
    list->opaque.reserve(reserve);
    return static_cast<HIMAGELIST>(gdi::Objects().Add(gdi::ObjectKind::ImageList, list));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    // Resolving first sets ERROR_INVALID_HANDLE for a bad handle before removal is tried.
    if (!ResolveImageList(list)) return FALSE;
    return gdi::Objects().Remove(list) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    // A bad handle and an empty list both give 0; only the last error tells them apart.
    return list ? list->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    if (!list || !cx || !cy) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

// No colour key here; transparency comes only from the optional mask bitmap.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    return AddColumns(list, image, MaskSource{}, mask);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    MaskSource mask;
    // CLR_NONE means no colour key. CLR_DEFAULT takes the bitmap's top-left pixel as the key; any
    // other value is converted with PixelFromColor.
    if (maskColor != CLR_NONE) {
        mask.byColor = true;
        if (maskColor == CLR_DEFAULT) {
            auto bitmap = gdi::ResolveBitmap(image);
            if (!bitmap) return -1;
            mask.color = bitmap->surface->At(0, 0);
        } else {
            mask.color = gdi::PixelFromColor(maskColor);
        }
    }
    return AddColumns(list, image, mask, nullptr);
}

// Overwrites an existing slot only, with column 0 of the bitmap. Any further columns are ignored,
// and no colour key applies.
BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP maskHandle) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    auto bitmap = gdi::ResolveBitmap(image);
    if (!list || !bitmap || index < 0 || index >= list->count) return FALSE;
    MaskSource mask;
    if (maskHandle) {
        auto maskObject = gdi::ResolveBitmap(maskHandle);
        if (!maskObject) return FALSE;
        mask.maskBitmap = maskObject->surface.get();
    }
    CopyIntoSlot(*list, index, *bitmap->surface, 0, mask);
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    // -1 clears every image. Any other index must name an existing image.
    if (!list || index < -1 || index >= list->count) return FALSE;
    if (index == -1) {
        list->pixels.clear();
        list->opaque.clear();
        list->count = 0;
        return TRUE;
    }
    // Erases one image's span from both arrays, and later images move down one index. Index 1 of a
    // 16x16 list erases entries 256 to 511.
    const auto from = static_cast<ptrdiff_t>(static_cast<size_t>(index) * list->ImageSize());
    const auto size = static_cast<ptrdiff_t>(list->ImageSize());
    list->pixels.erase(list->pixels.begin() + from, list->pixels.begin() + from + size);
    list->opaque.erase(list->opaque.begin() + from, list->opaque.begin() + from + size);
    --list->count;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    if (!list) return CLR_NONE;
    const COLORREF previous = list->bkColor;
    // The top byte is cleared so the stored value is a plain RGB. CLR_NONE is kept as is, and the
    // old value is returned.
    list->bkColor = color == CLR_NONE ? CLR_NONE : (color & 0x00FFFFFF);
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    auto list = ResolveImageList(handle);
    return list ? list->bkColor : CLR_NONE;
}
