// Filled and outlined shapes: FillRect, FrameRect, InvertRect, Rectangle,
// RoundRect, Ellipse, Polygon.
#include <vector>

#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/raster.h"
#include "gdi/record.h"
#include "gdi/rect_math.h"
#include "platform/kernel.h"

using namespace gdi;

namespace {

// A DC's pen and brush resolved to pixels; a missing or null pen or brush leaves its has-flag
// false, and that part is not drawn.
struct ShapeColours {
    bool hasPen = false;
    bool hasBrush = false;
    Pixel pen = 0;
    Pixel brush = 0;
    int penWidth = 1;
};

ShapeColours ColoursOf(const DcObject& dc) {
    ShapeColours colours;
    if (dc.state.penObject && !dc.state.penObject->IsNull()) {
        colours.hasPen = true;
        colours.pen = PixelFromColor(dc.state.penObject->color);
        // Without a pen penWidth stays 1, which still sets DrawRounded's clip margin to 2.
        colours.penWidth = dc.state.penObject->width;
    }
    if (dc.state.brushObject && !dc.state.brushObject->IsNull()) {
        colours.hasBrush = true;
        colours.brush = PixelFromColor(dc.state.brushObject->color);
    }
    return colours;
}

// Rectangle, RoundRect and Ellipse share one path: the outline inside the
// rectangle in the pen, the inside in the brush. Without a pen the shape
// loses its right and bottom edge, as the platform draws it.
BOOL DrawRounded(HDC handle, const char* call, RECT rect, int ellipseWidth, int ellipseHeight) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    // Normalized before recording and drawing, so swapped corners record and draw like ordered
    // ones.
    rect = Normalized(rect);
    if (ShouldRecord(handle)) {
        GdiRecord record = MakeRecord(call, *dc);
        SetRecordRect(record, *dc, rect);
        // The corner size is recorded only for rounded shapes; a plain Rectangle records no
        // points.
        if (ellipseWidth || ellipseHeight) record.points = {POINT{ellipseWidth, ellipseHeight}};
        AddRecord(std::move(record));
    }
    const ShapeColours colours = ColoursOf(*dc);
    // E.g. Rectangle(0, 0, 10, 10) with the null pen fills x and y 0..8, 9x9 pixels, while a pen's
    // outline would reach 9.
    if (!colours.hasPen) {
        rect.right -= 1;
        rect.bottom -= 1;
    }
    Canvas canvas = CanvasOf(*dc);
    // Nothing to paint into still counts as success, since the call has already been recorded.
    if (canvas.Empty()) return TRUE;
    const RECT device = canvas.ToDevice(rect);
    // RoundedShape gets the clip's top and bottom widened by pen width plus one; with a 3-pixel
    // pen and clip rows 0..320 that is -4..324.
    const int margin = colours.penWidth + 1;
    const Shape shape =
        RoundedShape(device, ellipseWidth, ellipseHeight, canvas.clip.top - margin, canvas.clip.bottom + margin);
    PaintShape(canvas, shape, colours.hasPen ? &colours.pen : nullptr, colours.penWidth,
               colours.hasBrush ? &colours.brush : nullptr);
    Finish(canvas);
    return TRUE;
}

}  // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return 0;
    auto brush = ResolveBrush(brushHandle);
    // A missing DC fails without setting an error, while a null rect or unknown brush sets
    // ERROR_INVALID_PARAMETER.
    if (!rect || !brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Recorded before drawing; a null brush records CLR_INVALID as its colour and then succeeds
    // without painting.
    RecordBrushCall(handle, *dc, "FillRect", *rect, brush->IsNull() ? CLR_INVALID : brush->color);
    if (brush->IsNull()) return 1;
    Canvas canvas = CanvasOf(*dc);
    FillDeviceRect(canvas, canvas.ToDevice(*rect), PixelFromColor(brush->color));
    Finish(canvas);
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return 0;
    auto brush = ResolveBrush(brushHandle);
    if (!rect || !brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    RecordBrushCall(handle, *dc, "FrameRect", *rect, brush->IsNull() ? CLR_INVALID : brush->color);
    const RECT r = Normalized(*rect);
    // A null brush or an empty rect draws nothing but still returns 1, after being recorded.
    if (brush->IsNull() || RectEmpty(r)) return 1;
    Canvas canvas = CanvasOf(*dc);
    const RECT d = canvas.ToDevice(r);
    const Pixel pixel = PixelFromColor(brush->color);
    // Four one-pixel strips along the inside edges of the device rect: top, bottom, left, right;
    // corners are filled twice with the same colour.
    FillDeviceRect(canvas, RECT{d.left, d.top, d.right, d.top + 1}, pixel);
    FillDeviceRect(canvas, RECT{d.left, d.bottom - 1, d.right, d.bottom}, pixel);
    FillDeviceRect(canvas, RECT{d.left, d.top, d.left + 1, d.bottom}, pixel);
    FillDeviceRect(canvas, RECT{d.right - 1, d.top, d.right, d.bottom}, pixel);
    Finish(canvas);
    return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc || !rect) return FALSE;
    if (ShouldRecord(handle)) {
        GdiRecord record = MakeRecord("InvertRect", *dc);
        SetRecordRect(record, *dc, *rect);
        AddRecord(std::move(record));
    }
    Canvas canvas = CanvasOf(*dc);
    // Inverts pixels in device coordinates; neither pen nor brush is used.
    InvertDeviceRect(canvas, canvas.ToDevice(*rect));
    Finish(canvas);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return DrawRounded(dc, "Rectangle", RECT{left, top, right, bottom}, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    return DrawRounded(dc, "RoundRect", RECT{left, top, right, bottom}, ellipseWidth, ellipseHeight);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    // Normalized first so the corner size equals the full width and height and the rounded corners
    // meet into an ellipse; e.g. Ellipse(10, 10, 0, 0) passes a 10x10 rect with 10x10 corners.
    const RECT r = Normalized(RECT{left, top, right, bottom});
    return DrawRounded(dc, "Ellipse", r, r.right - r.left, r.bottom - r.top);
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    // Fewer than two points is rejected; with two points the pen draws the same segment there and
    // back.
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RecordPointsCall(handle, *dc, "Polygon", points, count);
    Canvas canvas = CanvasOf(*dc);
    std::vector<POINT> device;
    device.reserve(static_cast<size_t>(count));
    // Points are mapped to device coordinates once and shared by fill and outline.
    for (int i = 0; i < count; ++i) device.push_back(canvas.ToDevice(points[i]));
    const ShapeColours colours = ColoursOf(*dc);
    // Fill first, then the outline on top, so the pen covers the fill's edge.
    if (colours.hasBrush) {
        // Unlike DrawRounded, the fill gets the clip's vertical span with no pen margin.
        const Shape shape = PolygonShape(device, canvas.clip.top, canvas.clip.bottom);
        PaintShape(canvas, shape, nullptr, 0, &colours.brush);
    }
    // The modulo closes the polygon: the last edge runs from the last point back to the first.
    if (colours.hasPen)
        for (int i = 0; i < count; ++i)
            DrawDeviceLine(canvas, device[i], device[(i + 1) % count], colours.pen, colours.penWidth);
    Finish(canvas);
    return TRUE;
}
