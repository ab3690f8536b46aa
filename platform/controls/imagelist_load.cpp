// ImageList_LoadImage: a list cut from one of the module's bitmaps.
#include "controls/imagelist_store.h"
#include "gdi/gdi_lock.h"
#include "gdi/objects.h"
#include "platform/kernel.h"

HIMAGELIST ImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF maskColor, UINT type,
                                UINT flags) {
    // Only IMAGE_BITMAP is supported.
    if (type != IMAGE_BITMAP || cx < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, flags));
    if (!bitmap) return nullptr;
    BITMAP info{};
    HIMAGELIST list = nullptr;
    // The list is as tall as the bitmap and reserves width / cx images. A bitmap narrower than cx
    // gives no list.
    if (GetObjectW(bitmap, sizeof info, &info) && info.bmWidth >= cx) {
        // A mask is kept only when a mask colour is given.
        const UINT listFlags = ILC_COLOR | (maskColor != CLR_NONE ? ILC_MASK : 0);
        list = ImageList_Create(cx, info.bmHeight, listFlags, info.bmWidth / cx, grow);
        // A failed fill destroys the half-made list.
        if (list && ImageList_AddMasked(list, bitmap, maskColor) < 0) {
            ImageList_Destroy(list);
            list = nullptr;
        }
    }
    // The images were copied into the list, so the loaded bitmap is always deleted.
    DeleteObject(bitmap);
    return list;
}
