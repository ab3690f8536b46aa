// Creating, selecting, describing and deleting drawing objects.
#include "gdi/objects.h"

#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/font.h"
#include "gdi/gdi_lock.h"
#include "gdi/object_table.h"
#include "platform/kernel.h"

namespace gdi {

// Each resolver returns null when the handle is stale or of another kind, because Get checks the
// kind stored in the slot.
std::shared_ptr<PenObject> ResolvePen(const void* h) { return Objects().Get<PenObject>(h, ObjectKind::Pen); }
std::shared_ptr<BrushObject> ResolveBrush(const void* h) { return Objects().Get<BrushObject>(h, ObjectKind::Brush); }
std::shared_ptr<BitmapObject> ResolveBitmap(const void* h) {
    return Objects().Get<BitmapObject>(h, ObjectKind::Bitmap);
}
std::shared_ptr<IconObject> ResolveIcon(const void* h) { return Objects().Get<IconObject>(h, ObjectKind::Icon); }
std::shared_ptr<Region> ResolveRegion(const void* h) { return Objects().Get<Region>(h, ObjectKind::Region); }

HRGN AddRegion(Region region) {
    return static_cast<HRGN>(Objects().Add(ObjectKind::Region, std::make_shared<Region>(std::move(region))));
}

HBITMAP AddBitmap(SurfacePtr surface) {
    // A null surface gives a null handle rather than an empty bitmap object.
    if (!surface) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->surface = std::move(surface);
    return static_cast<HBITMAP>(Objects().Add(ObjectKind::Bitmap, bitmap));
}

HICON AddIcon(std::shared_ptr<IconObject> icon) {
    if (!icon || !icon->color) return nullptr;
    return static_cast<HICON>(Objects().Add(ObjectKind::Icon, std::move(icon)));
}

namespace {

// Replaces one selected object in the DC's current state, the handle and the shared object
// together, and returns the handle it held. Holding the new handle before releasing the old one
// leaves the count unchanged when an object is reselected.
template <class Handle, class Object>
HGDIOBJ Swap(DcObject& dc, Handle DcState::*handle, std::shared_ptr<Object> DcState::*data, HGDIOBJ next,
             std::shared_ptr<Object> object) {
    HGDIOBJ previous = dc.state.*handle;
    Hold(next);
    Unhold(previous);
    dc.state.*handle = static_cast<Handle>(next);
    dc.state.*data = std::move(object);
    return previous;
}

HGDIOBJ SelectBitmap(DcObject& dc, HGDIOBJ object) {
    // Only memory DCs take bitmaps; other DCs get a null result.
    if (dc.kind != DcKind::Memory) return nullptr;
    auto bitmap = ResolveBitmap(object);
    const TableEntry* entry = Objects().Find(object);
    // A non-stock bitmap already owned by another DC is refused; stock bitmaps can be selected
    // into several DCs.
    if (!entry->stock && bitmap->ownerDc && bitmap->ownerDc != dc.self) return nullptr;
    auto previousObject = dc.state.bitmapObject;
    HGDIOBJ previous = Swap(dc, &DcState::bitmap, &DcState::bitmapObject, object, bitmap);
    if (!entry->stock) bitmap->ownerDc = dc.self;
    const TableEntry* old = Objects().Find(previous);
    // The bitmap given up keeps its owner while some DC state still holds it (hold count above
    // zero); otherwise its owner is cleared and another DC may select it.
    if (previousObject && previousObject != bitmap && (!old || old->holdCount == 0)) previousObject->ownerDc = nullptr;
    return previous;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int which) {
    GdiGuard guard(GdiMutex());
    return StockObject(which);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    GdiGuard guard(GdiMutex());
    auto pen = std::make_shared<PenObject>();
    // Any style other than PS_NULL and PS_DASH becomes PS_SOLID, widths below 1 become 1 and the
    // colour's top byte is cleared: CreatePen(PS_DASH, -3, 0x01FF0000) gives a dashed pen of width
    // 1 and colour 0x00FF0000.
    pen->style = style == PS_NULL ? PS_NULL : style == PS_DASH ? PS_DASH : PS_SOLID;
    pen->width = std::max(1, width);
    pen->color = color & 0x00FFFFFF;
    return static_cast<HPEN>(Objects().Add(ObjectKind::Pen, pen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    GdiGuard guard(GdiMutex());
    auto brush = std::make_shared<BrushObject>();
    brush->color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(Objects().Add(ObjectKind::Brush, brush));
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    // The null check comes before the lock; a font that Font::Create cannot make fails with
    // ERROR_FILE_NOT_FOUND.
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiGuard guard(GdiMutex());
    auto font = Font::Create(*logFont);
    if (!font) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return AddFont(std::move(font));
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return nullptr;
    TableEntry* entry = Objects().Find(object);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (entry->kind) {
    case ObjectKind::Pen: return Swap(*dc, &DcState::pen, &DcState::penObject, object, ResolvePen(object));
    case ObjectKind::Brush: return Swap(*dc, &DcState::brush, &DcState::brushObject, object, ResolveBrush(object));
    case ObjectKind::Font:
        // A font handle whose object does not resolve fails without setting an error code.
        if (!ResolveFont(object)) return nullptr;
        return Swap(*dc, &DcState::font, &DcState::fontObject, object, ResolveFont(object));
    case ObjectKind::Bitmap: return SelectBitmap(*dc, object);
    case ObjectKind::Region: {
        // As the platform has it: the region's kind, cast to a handle.
        const int kind = SelectClipRegion(*dc, ResolveRegion(object).get());
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiGuard guard(GdiMutex());
    TableEntry* entry = Objects().Find(object);
    if (!entry || entry->kind == ObjectKind::Dc || entry->kind == ObjectKind::ImageList ||
        entry->kind == ObjectKind::Icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects report success but stay in the table; objects still held by a DC state fail
    // without an error code.
    if (entry->stock) return TRUE;
    if (entry->holdCount > 0) return FALSE;  // still selected into a DC
    return Objects().Remove(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
    GdiGuard guard(GdiMutex());
    TableEntry* entry = Objects().Find(object);
    if (!entry) return 0;
    switch (entry->kind) {
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Region: return OBJ_REGION;
    case ObjectKind::Dc:
        // A DC's type follows its kind: memory DCs report OBJ_MEMDC and all others OBJ_DC; icons
        // and image lists have no type here.
        return static_cast<DcObject*>(entry->object.get())->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    default: return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return nullptr;
    // Returns the handle stored in the DC's current state; any other type, regions included, gives
    // null.
    switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: return nullptr;
    }
}

namespace {

// With no buffer, reports the full size of T; otherwise copies at most `size` bytes and returns
// how many, so a 10-byte buffer for a larger struct gets its first 10 bytes; a size of zero or
// less copies nothing.
template <class T>
int CopyOut(const T& value, int size, LPVOID out) {
    if (!out) return static_cast<int>(sizeof(T));
    const int bytes = std::min(size, static_cast<int>(sizeof(T)));
    if (bytes <= 0) return 0;
    std::memcpy(out, &value, static_cast<size_t>(bytes));
    return bytes;
}

}  // namespace

int GetObjectW(HGDIOBJ object, int size, LPVOID out) {
    GdiGuard guard(GdiMutex());
    TableEntry* entry = Objects().Find(object);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (entry->kind) {
    case ObjectKind::Bitmap: {
        const Surface& surface = *ResolveBitmap(object)->surface;
        BITMAP bitmap{};
        bitmap.bmWidth = surface.width;
        bitmap.bmHeight = surface.height;
        bitmap.bmPlanes = 1;
        bitmap.bmBitsPixel = surface.mono ? 1 : 32;
        // Mono rows are padded to a multiple of 16 bits: width 17 gives (17 + 15) / 16 * 2 = 4
        // bytes; 32-bit rows take 4 bytes a pixel.
        bitmap.bmWidthBytes = surface.mono ? ((surface.width + 15) / 16) * 2 : surface.width * 4;
        return CopyOut(bitmap, size, out);
    }
    case ObjectKind::Font: {
        auto font = ResolveFont(object);
        if (!font) return 0;
        return CopyOut(font->logFont(), size, out);
    }
    case ObjectKind::Pen: {
        auto pen = ResolvePen(object);
        // The pen's width goes in the x member of the POINT, with y left 0.
        return CopyOut(LOGPEN{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color}, size, out);
    }
    case ObjectKind::Brush: {
        auto brush = ResolveBrush(object);
        return CopyOut(LOGBRUSH{brush->style, brush->color, 0}, size, out);
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}
