// Pixel-level drawing on a DC's surface, in device coordinates, always
// clipped to the canvas's clip. The public calls translate their logical
// coordinates with `origin` and draw through these.
//
// The clip is one rectangle, or, when the DC's clip is not a single
// rectangle, a region whose pieces all lie inside that rectangle (its box).
// Only the region case pays for the pieces: a plain window or memory DC
// draws exactly as fast as before regions existed.
#pragma once

#include <memory>
#include <vector>

#include "gdi/dc.h"
#include "gdi/rect_math.h"
#include "gdi/region.h"
#include "gdi/surface.h"

namespace gdi {

struct Canvas {
    Surface* surface = nullptr;
    RECT clip{};     // device coordinates, inside the surface
    POINT origin{};  // device = logical + origin
    std::shared_ptr<const Region> region;  // null: the clip is the whole of `clip`

    bool Empty() const { return !surface || clip.right <= clip.left || clip.bottom <= clip.top; }
    bool Visible(int x, int y) const { return Contains(clip, x, y) && (!region || region->Contains(x, y)); }
    // Narrows the clip to `rect` (device coordinates).
    void Narrow(const RECT& rect);
    // Calls `draw(piece)` for each disjoint rectangle of the clip.
    template <class Draw>
    void ForEachPiece(Draw&& draw) const {
        if (!region) {
            if (!RectEmpty(clip)) draw(clip);
            return;
        }
        for (const RECT& r : region->rects) {
            const RECT piece = Intersect(r, clip);
            if (!RectEmpty(piece)) draw(piece);
        }
    }
    RECT ToDevice(const RECT& r) const {
        return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    }
    POINT ToDevice(POINT p) const { return POINT{p.x + origin.x, p.y + origin.y}; }
};

Canvas CanvasOf(const DcObject& dc);
// Call once a public call has drawn, so the screen's change is noticed.
void Finish(const Canvas& canvas);

void FillDeviceRect(Canvas& canvas, const RECT& rect, Pixel pixel);
void PutDevicePixel(Canvas& canvas, int x, int y, Pixel pixel);
void BlendDevicePixel(Canvas& canvas, int x, int y, Pixel pixel, unsigned coverage);
void InvertDeviceRect(Canvas& canvas, const RECT& rect);
// A line from `a` towards `b`, without `b` itself. A wide pen paints a
// width x width square centred on every point.
void DrawDeviceLine(Canvas& canvas, POINT a, POINT b, Pixel pixel, int width);

// Rows of a shape: for row `top + i`, inclusive x ranges [first, last].
struct Span {
    int first = 0;
    int last = -1;
};
struct Shape {
    int top = 0;
    std::vector<std::vector<Span>> rows;
    bool Contains(int x, int y) const;
};
// Shapes are built only for the rows [rowFrom, rowTo), so a huge shape costs
// no more than the part that can be seen.
// The pixels whose centres lie in the rectangle with corners rounded by an
// ellipse of the given width and height (0: square corners).
Shape RoundedShape(const RECT& rect, int ellipseWidth, int ellipseHeight, int rowFrom, int rowTo);
// Pixels whose centres lie inside the polygon (even-odd rule).
Shape PolygonShape(const std::vector<POINT>& points, int rowFrom, int rowTo);
// Paints `shape`: pixels within `penWidth` of its edge with the pen (when
// `pen` is set), the rest with the brush (when `brush` is set).
void PaintShape(Canvas& canvas, const Shape& shape, const Pixel* pen, int penWidth, const Pixel* brush);

}  // namespace gdi
