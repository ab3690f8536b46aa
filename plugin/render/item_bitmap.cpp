// The item bitmap spans the whole screen width (not the layout width), so the
// lines area can be copied with one blit whether or not the host shows its
// scroll bar.
#include "plugin/render/item_bitmap.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

HDC itemDc = nullptr;
HBITMAP itemBitmap = nullptr;
HGDIOBJ stockBitmap = nullptr;  // what the memory DC held before our first bitmap
bool recreateDc = true;

void DropBitmap() {
    if (itemDc && stockBitmap) SelectObject(itemDc, stockBitmap);
    if (itemBitmap) DeleteObject(itemBitmap);
    itemBitmap = nullptr;
}

void DropDc() {
    DropBitmap();
    if (itemDc) DeleteDC(itemDc);
    itemDc = nullptr;
    stockBitmap = nullptr;
}

}  // namespace

void RebuildItemBitmap(HDC windowDc, int itemHeight) {
    if (recreateDc || !itemDc) {
        // A DC kept from an earlier window would otherwise be lost.
        DropDc();
        itemDc = CreateCompatibleDC(windowDc);
        recreateDc = false;
        if (!itemDc) return;
    } else {
        DropBitmap();
    }
    itemBitmap = CreateCompatibleBitmap(windowDc, GetSystemMetrics(SM_CXSCREEN), itemHeight);
    if (!itemBitmap) return;
    HGDIOBJ previous = SelectObject(itemDc, itemBitmap);
    if (!stockBitmap) stockBitmap = previous;
}

HDC GetItemDC() { return itemDc; }

DWORD CopyLinesAreaToWindow(HDC windowDc, int top, int itemHeight) {
    if (BitBlt(windowDc, 0, top, GetSystemMetrics(SM_CXSCREEN), itemHeight - 19, itemDc, 0, top, SRCCOPY))
        return 0;
    return GetLastError();
}

void MarkItemBitmapForRecreation() { recreateDc = true; }

void ReleaseItemBitmap() { DropDc(); }
