// The region calls behind HRGN. A region object is changed in place, so a
// handle keeps naming the same object through CombineRgn and OffsetRgn.
#include "gdi/region_api.h"

#include "gdi/gdi_lock.h"
#include "gdi/objects.h"
#include "gdi/rect_math.h"
#include "gdi/region.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

using namespace gdi;

namespace {

// On a bad handle the result is null and ERROR_INVALID_HANDLE is set; every caller here already
// holds the GDI lock.
std::shared_ptr<Region> RegionOrFail(HRGN handle) {
    auto region = ResolveRegion(handle);
    if (!region) SetLastError(ERROR_INVALID_HANDLE);
    return region;
}

}  // namespace

bool gdi::StoreRegion(HRGN handle, const Region& region) {
    GdiGuard guard(GdiMutex());
    // The stored object is overwritten in place, so the handle, and anyone holding the same shared
    // pointer, sees the new region.
    auto target = RegionOrFail(handle);
    if (!target) return false;
    *target = region;
    return true;
}

std::optional<Region> gdi::LoadRegion(HRGN handle) {
    GdiGuard guard(GdiMutex());
    auto source = RegionOrFail(handle);
    if (!source) return std::nullopt;
    // A copy is returned, so later changes through the handle do not reach the caller.
    return *source;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    GdiGuard guard(GdiMutex());
    return AddRegion(Region(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    GdiGuard guard(GdiMutex());
    auto out = RegionOrFail(destination);
    auto a = RegionOrFail(source1);
    if (!out || !a) return ERROR;
    // RGN_COPY never looks at source2, so a bad second handle does not make it fail.
    if (mode == RGN_COPY) {
        *out = *a;
        return out->Kind();
    }
    auto b = RegionOrFail(source2);
    if (!b) return ERROR;
    RegionOp op;
    switch (mode) {
    case RGN_AND: op = RegionOp::And; break;
    case RGN_OR: op = RegionOp::Or; break;
    case RGN_XOR: op = RegionOp::Xor; break;
    case RGN_DIFF: op = RegionOp::Diff; break;
    // An unknown mode fails before anything is written, leaving the destination as it was.
    default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
    }
    *out = Combine(*a, *b, op);
    return out->Kind();
}

int OffsetRgn(HRGN handle, int dx, int dy) {
    GdiGuard guard(GdiMutex());
    auto region = RegionOrFail(handle);
    if (!region) return ERROR;
    *region = Offset(*region, dx, dy);
    return region->Kind();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    GdiGuard guard(GdiMutex());
    auto region = RegionOrFail(handle);
    // A bad handle reads as FALSE, with ERROR_INVALID_HANDLE set by RegionOrFail.
    return region && region->Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
    GdiGuard guard(GdiMutex());
    auto region = RegionOrFail(handle);
    // A null rect also gives FALSE, but without an error code.
    return region && rect && region->Overlaps(*rect) ? TRUE : FALSE;
}

int GetRgnBox(HRGN handle, RECT* box) {
    GdiGuard guard(GdiMutex());
    auto region = RegionOrFail(handle);
    if (!region || !box) return ERROR;
    *box = region->box;
    // An empty region reports an all-zero box together with NULLREGION.
    return region->Kind();
}

BOOL EqualRgn(HRGN first, HRGN second) {
    GdiGuard guard(GdiMutex());
    auto a = RegionOrFail(first);
    auto b = RegionOrFail(second);
    return a && b && *a == *b ? TRUE : FALSE;
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
    GdiGuard guard(GdiMutex());
    auto region = RegionOrFail(handle);
    if (!region) return FALSE;
    *region = Region(RECT{left, top, right, bottom});
    return TRUE;
}
