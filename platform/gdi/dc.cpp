#include "gdi/dc.h"

#include "gdi/gdi_lock.h"
#include "gdi/object_table.h"
#include "gdi/rect_math.h"
#include "platform/display_depth.h"
#include "platform/kernel.h"

namespace gdi {

Surface* DcObject::TargetSurface() const {
    if (kind == DcKind::Window) return screen.get();
    return state.bitmapObject ? state.bitmapObject->surface.get() : nullptr;
}

POINT DcObject::Origin() const {
    const POINT base = kind == DcKind::Window ? windowOrigin : POINT{0, 0};
    return POINT{base.x + state.viewportOrg.x, base.y + state.viewportOrg.y};
}

RECT DcObject::Clip() const {
    const Surface* surface = TargetSurface();
    if (!surface) return RECT{0, 0, 0, 0};
    RECT clip{0, 0, surface->width, surface->height};
    if (kind == DcKind::Window) clip = Intersect(clip, windowClip);
    if (state.hasUserClip) clip = Intersect(clip, state.userClip);
    return clip;
}

DcObject* ResolveDc(HDC dc) {
    TableEntry* entry = Objects().Find(dc, ObjectKind::Dc);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<DcObject*>(entry->object.get());
}

void RetainState(const DcState& state) {
    Hold(state.pen);
    Hold(state.brush);
    Hold(state.font);
    Hold(state.bitmap);
}

void ReleaseState(DcState& state) {
    Unhold(state.pen);
    Unhold(state.brush);
    Unhold(state.font);
    Unhold(state.bitmap);
    if (state.bitmapObject) {
        const TableEntry* entry = Objects().Find(state.bitmap, ObjectKind::Bitmap);
        if (!entry || entry->holdCount == 0) state.bitmapObject->ownerDc = nullptr;
    }
}

HDC AddDc(std::unique_ptr<DcObject> dc) {
    DcObject* raw = dc.get();
    DcState& state = raw->state;
    state.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
    state.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    state.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
    state.penObject = ResolvePen(state.pen);
    state.brushObject = ResolveBrush(state.brush);
    state.fontObject = ResolveFont(state.font);
    if (raw->kind == DcKind::Memory) {
        state.bitmap = StockBitmap();
        state.bitmapObject = ResolveBitmap(state.bitmap);
    }
    auto handle = static_cast<HDC>(Objects().Add(ObjectKind::Dc, std::shared_ptr<DcObject>(std::move(dc))));
    if (!handle) return nullptr;
    raw->self = handle;
    RetainState(state);
    return handle;
}

void RemoveDc(HDC handle) {
    DcObject* dc = ResolveDc(handle);
    if (!dc) return;
    ReleaseState(dc->state);
    for (DcState& saved : dc->saved) ReleaseState(saved);
    Objects().Remove(handle);
}

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC dc) {
    GdiGuard guard(GdiMutex());
    if (dc && !ResolveDc(dc)) return nullptr;
    auto object = std::make_unique<DcObject>();
    object->kind = DcKind::Memory;
    return AddDc(std::move(object));
}

BOOL DeleteDC(HDC dc) {
    GdiGuard guard(GdiMutex());
    if (!ResolveDc(dc)) return FALSE;
    RemoveDc(dc);
    return TRUE;
}

int SaveDC(HDC handle) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    RetainState(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    const int target = level < 0 ? depth + level + 1 : level;  // 1-based depth to restore
    if (level == 0 || target < 1 || target > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ReleaseState(dc->state);
    dc->state = std::move(dc->saved[target - 1]);
    for (int i = target; i < depth; ++i) ReleaseState(dc->saved[i]);
    dc->saved.resize(target - 1);
    return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return 0;
    const Surface* surface = dc->TargetSurface();
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return surface ? surface->width : 0;
    case VERTRES: return surface ? surface->height : 0;
    case BITSPIXEL: return surface && surface->mono ? 1 : surface && surface->isScreen ? GetDisplayBitsPerPixel() : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return 0;
    const POINT origin = dc->Origin();
    const RECT device = Offset(Normalized(RECT{left, top, right, bottom}), origin.x, origin.y);
    dc->state.userClip = dc->state.hasUserClip ? Intersect(dc->state.userClip, device) : device;
    dc->state.hasUserClip = true;
    return RectEmpty(dc->Clip()) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC handle, RECT* box) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc || !box) return 0;
    const POINT origin = dc->Origin();
    const RECT clip = dc->Clip();
    *box = RectEmpty(clip) ? RECT{0, 0, 0, 0} : Offset(clip, -origin.x, -origin.y);
    return RectEmpty(clip) ? NULLREGION : SIMPLEREGION;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT* previous) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.viewportOrg;
    dc->state.viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, POINT* origin) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc || !origin) return FALSE;
    *origin = dc->state.viewportOrg;
    return TRUE;
}
