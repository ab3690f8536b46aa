/*
 * Holds one drag image list made from a bitmap resource. It is null until creation succeeds, after
 * any failed creation, and after it is destroyed.
 */
#include "plugin/host/drag_images.h"

#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "plugin/resources/resource_ids.h"

namespace {

constexpr int kDragImageWidth = 32;
constexpr int kDragImageHeight = 21;
constexpr int kInitialImages = 5;
constexpr int kGrowBy = 1;

HIMAGELIST dragImages = nullptr;

}  // namespace

HIMAGELIST DragImageList() { return dragImages; }

void CreateDragImageList(HINSTANCE instance) {
    // Destroying first means a second creation replaces the old list rather than leaving it
    // allocated.
    DestroyDragImageList();
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_DRAG_IMAGES));
    if (!bitmap) return;
    dragImages = ImageList_Create(kDragImageWidth, kDragImageHeight, ILC_MASK, kInitialImages, kGrowBy);
    if (dragImages) ImageList_AddMasked(dragImages, bitmap, kPictureMaskColor);
    // The loaded bitmap is deleted on every path, including when the list could not be made.
    DeleteObject(bitmap);
}

void DestroyDragImageList() {
    if (!dragImages) return;
    ImageList_Destroy(dragImages);
    dragImages = nullptr;
}
