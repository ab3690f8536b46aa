/*
 * Draws a box-sized picture off-screen through the caller's callback and turns the bitmap's pixels
 * into a fully opaque overlay at the box's screen position. The callback runs before the function
 * returns, with the bitmap selected into a memory DC. If the DC or bitmap cannot be made, the
 * overlay comes back empty.
 */
#include "controls/overlay_picture.h"

#include <utility>

#include "platform/gdi.h"
#include "platform/screen.h"

namespace controls {

gdi::Overlay DrawOverlayPicture(const RECT& box, const std::function<void(HDC, int, int)>& draw) {
    gdi::Overlay overlay;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = dc ? CreateBitmap(width, height, 1, 32, nullptr) : nullptr;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        draw(dc, width, height);
        SelectObject(dc, previous);
        PixelImage image = ReadSurfacePixels(bitmap);
        overlay.x = box.left;
        overlay.y = box.top;
        overlay.width = image.width;
        overlay.height = image.height;
        overlay.pixels = std::move(image.pixels);
        overlay.opaque.assign(overlay.pixels.size(), 1);
    }
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return overlay;
}

}  // namespace controls
