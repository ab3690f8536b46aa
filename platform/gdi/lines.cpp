// Lines and single pixels: MoveToEx, LineTo, Polyline, GetPixel, SetPixel.
#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/raster.h"
#include "gdi/record.h"
#include "gdi/rect_math.h"
#include "platform/kernel.h"

using namespace gdi;

namespace {

void StrokeSegment(DcObject& dc, Canvas& canvas, POINT from, POINT to) {
    const auto& pen = dc.state.penObject;
    // A DC with no pen, or with a null-style pen, strokes nothing; LineTo still moves the current
    // position.
    if (!pen || pen->IsNull()) return;
    // Both ends go from logical to device coordinates before the pen's colour and width are
    // applied.
    DrawDeviceLine(canvas, canvas.ToDevice(from), canvas.ToDevice(to), PixelFromColor(pen->color), pen->width);
}

}  // namespace

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    // Only the stored position changes; nothing is drawn or recorded.
    if (previous) *previous = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    const POINT from = dc->state.position;
    const POINT to{x, y};
    // The call is recorded before drawing, with its start taken from the current position.
    if (ShouldRecord(handle)) {
        GdiRecord record = MakeRecord("LineTo", *dc);
        record.points = {from, to};
        AddRecord(std::move(record));
    }
    Canvas canvas = CanvasOf(*dc);
    StrokeSegment(*dc, canvas, from, to);
    Finish(canvas);
    // The position moves to the end point even when the pen drew nothing.
    dc->state.position = to;
    return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RecordPointsCall(handle, *dc, "Polyline", points, count);
    Canvas canvas = CanvasOf(*dc);
    // Consecutive points are joined pairwise, so n points give n - 1 segments; unlike LineTo, the
    // current position is left as it was.
    for (int i = 0; i + 1 < count; ++i) StrokeSegment(*dc, canvas, points[i], points[i + 1]);
    Finish(canvas);
    return TRUE;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return CLR_INVALID;
    const Canvas canvas = CanvasOf(*dc);
    const POINT p = canvas.ToDevice(POINT{x, y});
    // Points outside the canvas's visible area read as CLR_INVALID.
    if (canvas.Empty() || !canvas.Visible(p.x, p.y)) return CLR_INVALID;
    return ColorFromPixel(canvas.surface->At(p.x, p.y));
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return CLR_INVALID;
    // Recording happens before the visibility check, so a pixel that lands outside the visible
    // area is still recorded.
    if (ShouldRecord(handle)) {
        GdiRecord record = MakeRecord("SetPixel", *dc);
        record.points = {POINT{x, y}};
        record.penColor = color & 0x00FFFFFF;
        SetRecordRect(record, *dc, RECT{x, y, x + 1, y + 1});
        AddRecord(std::move(record));
    }
    Canvas canvas = CanvasOf(*dc);
    const POINT p = canvas.ToDevice(POINT{x, y});
    if (canvas.Empty() || !canvas.Visible(p.x, p.y)) return CLR_INVALID;
    PutDevicePixel(canvas, p.x, p.y, PixelFromColor(color));
    Finish(canvas);
    // Returns the colour read back from the surface after storing, not the requested one.
    return ColorFromPixel(canvas.surface->At(p.x, p.y));
}
