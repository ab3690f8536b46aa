/*
 * Holds the device-context objects behind HDC handles: looking them up, creating them with stock
 * objects selected, deleting them, the saved-state stack, the clip, and the exported calls that
 * use these. Each exported call takes GdiMutex before ResolveDc and keeps it for the whole call.
 * Every DcState, current or saved, holds one hold per selected handle in the object table: AddDc
 * and SaveDC add holds, while RestoreDC and RemoveDc drop them. The user clip is kept in device
 * coordinates, so calls taking logical coordinates first shift them by Origin, and a window DC's
 * visible region narrows it further in Clip.
 */
#include "gdi/dc.h"

#include "gdi/gdi_lock.h"
#include "gdi/object_table.h"
#include "gdi/rect_math.h"
#include "platform/display_depth.h"
#include "platform/kernel.h"

namespace gdi {

// Window DCs draw to the screen surface captured at creation; memory DCs draw to the selected
// bitmap's surface, or to nothing when none is selected.
Surface* DcObject::TargetSurface() const {
    if (kind == DcKind::Window) return screen.get();
    return state.bitmapObject ? state.bitmapObject->surface.get() : nullptr;
}

// With windowOrigin (100, 50) and viewport origin (10, 0), logical (0, 0) lands at device (110,
// 50); memory DCs add only the viewport origin.
POINT DcObject::Origin() const {
    const POINT base = kind == DcKind::Window ? windowOrigin : POINT{0, 0};
    return POINT{base.x + state.viewportOrg.x, base.y + state.viewportOrg.y};
}

RECT DcObject::DeviceBounds() const {
    const Surface* surface = TargetSurface();
    return surface ? RECT{0, 0, surface->width, surface->height} : RECT{0, 0, 0, 0};
}

// Boxes are intersected first; when every part is at most one rectangle that box is exact and no
// region is built. Otherwise the full regions are ANDed, and a region is kept only when more than
// one rectangle remains.
DeviceClip DcObject::Clip() const {
    DeviceClip clip{DeviceBounds(), nullptr};
    const Region* parts[] = {kind == DcKind::Window ? windowClip.get() : nullptr, state.userClip.get()};
    bool simple = true;
    for (const Region* part : parts) {
        if (!part) continue;
        clip.box = Intersect(clip.box, part->box);
        simple = simple && part->rects.size() <= 1;
    }
    // An empty box means nothing is visible, so no region is needed.
    if (simple || RectEmpty(clip.box)) return clip;
    Region combined(clip.box);
    for (const Region* part : parts)
        if (part) combined = Combine(combined, *part, RegionOp::And);
    clip.box = combined.box;
    if (combined.rects.size() > 1) clip.region = std::make_shared<const Region>(std::move(combined));
    return clip;
}

int ClipKind(const DeviceClip& clip) {
    if (RectEmpty(clip.box)) return NULLREGION;
    return clip.region ? COMPLEXREGION : SIMPLEREGION;
}

namespace {

// Sets the user clip and returns the kind of the resulting clip.
int SetUserClip(DcObject& dc, Region region) {
    // A new shared region replaces the old one rather than changing it, since saved states may
    // point at the old one.
    dc.state.userClip = std::make_shared<const Region>(std::move(region));
    return ClipKind(dc.Clip());
}

}  // namespace

DcObject* ResolveDc(HDC dc) {
    // Find checks the kind, so a handle of another object kind fails like a stale one.
    TableEntry* entry = Objects().Find(dc, ObjectKind::Dc);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<DcObject*>(entry->object.get());
}

// Called whenever a state is copied, so each copy carries its own holds.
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
        // When no hold on the bitmap is left, or its entry is gone, the bitmap stops recording
        // this DC as its owner.
        if (!entry || entry->holdCount == 0) state.bitmapObject->ownerDc = nullptr;
    }
}

// Stock objects are selected before the DC enters the table, and holds are taken only after Add
// succeeds, so a failed Add leaves every hold count unchanged.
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
    // The current state and every saved one are released, matching the holds AddDc and SaveDC
    // took.
    ReleaseState(dc->state);
    for (DcState& saved : dc->saved) ReleaseState(saved);
    Objects().Remove(handle);
}

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC dc) {
    GdiGuard guard(GdiMutex());
    // The given DC is only checked for validity; the new memory DC does not depend on it.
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
    // The pushed copy shares objects and the user clip; RetainState gives it holds of its own. The
    // returned level is the new 1-based depth.
    dc->saved.push_back(dc->state);
    RetainState(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // Negative levels count from the top: with depth 3, -1 gives 3 and -3 gives 1.
    const int target = level < 0 ? depth + level + 1 : level;  // 1-based depth to restore
    if (level == 0 || target < 1 || target > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With depth 3 and level 2: the current holds are dropped, saved[1] moves in with its holds,
    // saved[2] is released, and one saved state remains.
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
    // Monochrome surfaces report 1, the screen reports the configured display depth, anything else
    // 32.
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
    if (!dc) return ERROR;
    const POINT origin = dc->Origin();
    // The rectangle is normalized and moved into device coordinates by Origin before it meets the
    // existing user clip; with none it becomes the clip.
    const RECT device = Offset(Normalized(RECT{left, top, right, bottom}), origin.x, origin.y);
    return SetUserClip(*dc, dc->state.userClip ? Intersect(*dc->state.userClip, device) : Region(device));
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return ERROR;
    const POINT origin = dc->Origin();
    const RECT device = Offset(Normalized(RECT{left, top, right, bottom}), origin.x, origin.y);
    // Without a user clip, the subtraction starts from the whole device extent.
    const Region from = dc->state.userClip ? *dc->state.userClip : Region(dc->DeviceBounds());
    return SetUserClip(*dc, Subtract(from, device));
}

int gdi::SelectClipRegion(DcObject& dc, const Region* region) {
    if (!region) {
        dc.state.userClip.reset();
        return ClipKind(dc.Clip());
    }
    // A clip region is in device units from the DC's corner, whatever the viewport origin.
    const POINT corner = dc.kind == DcKind::Window ? dc.windowOrigin : POINT{0, 0};
    // Unlike IntersectClipRect, the viewport origin is not added here.
    return SetUserClip(dc, Offset(*region, corner.x, corner.y));
}

int SelectClipRgn(HDC handle, HRGN regionHandle) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return ERROR;
    // A null region handle removes the user clip; the return value still reports the resulting
    // clip kind.
    if (!regionHandle) return SelectClipRegion(*dc, nullptr);
    const auto region = ResolveRegion(regionHandle);
    if (!region) return ERROR;
    return SelectClipRegion(*dc, region.get());
}

int GetClipBox(HDC handle, RECT* box) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc || !box) return ERROR;
    const POINT origin = dc->Origin();
    const DeviceClip clip = dc->Clip();
    *box = RectEmpty(clip.box) ? RECT{0, 0, 0, 0} : Offset(clip.box, -origin.x, -origin.y);
    return ClipKind(clip);
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT* previous) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    // The previous origin is written out before the new one replaces it.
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
