/*
 * Builds a Canvas from a DC (surface, clip box, optional clip region and origin) and paints on it
 * in device coordinates: solid and inverted rectangles, single and blended pixels, pen lines, and
 * filled or outlined shapes. Rectangle painters go through ForEachPiece, so each disjoint piece of
 * the clip is filled row by row, while single-pixel painters test Visible instead. Shapes are
 * first built as rows of inclusive spans for a window of rows by RoundedShape or PolygonShape,
 * then handed to PaintShape, which picks pen or brush for each pixel. A caller ends its drawing
 * with Finish so the surface change is reported.
 */
#include "gdi/raster.h"

#include <algorithm>
#include <cmath>

#include "gdi/rect_math.h"

namespace gdi {

// The clip comes back from the DC as a temporary DeviceClip, so its region pointer can be moved
// out rather than shared a second time.
Canvas CanvasOf(const DcObject& dc) {
    Canvas canvas;
    canvas.surface = dc.TargetSurface();
    DeviceClip clip = dc.Clip();
    canvas.clip = clip.box;
    canvas.region = std::move(clip.region);
    canvas.origin = dc.Origin();
    return canvas;
}

// The box is cut first, then any region is cut to the new box; the order matters because the
// region must stay inside `clip`.
void Canvas::Narrow(const RECT& rect) {
    clip = Intersect(clip, rect);
    if (!region) return;
    Region narrowed = gdi::Intersect(*region, clip);
    // A region cut down to one rectangle or none adds nothing beyond the box, so it is dropped and
    // later drawing takes the fast single-rectangle path.
    if (narrowed.rects.size() > 1)
        region = std::make_shared<const Region>(std::move(narrowed));
    else
        region.reset();
    clip = narrowed.Empty() ? RECT{0, 0, 0, 0} : narrowed.box;
}

void Finish(const Canvas& canvas) {
    // A canvas with no surface drew nothing, so there is nothing to report.
    if (canvas.surface) NoteSurfaceChanged(*canvas.surface);
}

// Reversed rectangles work because of Normalized; a rectangle outside every piece intersects to
// all zeros, and the row loop then runs no times.
void FillDeviceRect(Canvas& canvas, const RECT& rect, Pixel pixel) {
    if (!canvas.surface) return;
    const RECT wanted = Normalized(rect);
    // The pixel is converted by the surface's Store once, before the loop, rather than once per
    // pixel.
    const Pixel stored = canvas.surface->Store(pixel);
    canvas.ForEachPiece([&](const RECT& piece) {
        const RECT area = Intersect(wanted, piece);
        for (int y = area.top; y < area.bottom; ++y)
            std::fill(canvas.surface->Row(y) + area.left, canvas.surface->Row(y) + area.right, stored);
    });
}

void PutDevicePixel(Canvas& canvas, int x, int y, Pixel pixel) {
    // Visible checks both the clip box and, when there is one, the region, so single pixels need
    // no piece walk.
    if (!canvas.surface || !canvas.Visible(x, y)) return;
    canvas.surface->Row(y)[x] = canvas.surface->Store(pixel);
}

void BlendDevicePixel(Canvas& canvas, int x, int y, Pixel pixel, unsigned coverage) {
    // Zero coverage leaves the pixel untouched without calling Blend.
    if (!canvas.surface || coverage == 0 || !canvas.Visible(x, y)) return;
    Pixel& target = canvas.surface->Row(y)[x];
    // The current pixel is read as the blend's background, and the result goes back through Store
    // like any other written pixel.
    target = canvas.surface->Store(Blend(target, pixel, coverage));
}

void InvertDeviceRect(Canvas& canvas, const RECT& rect) {
    if (!canvas.surface) return;
    const RECT wanted = Normalized(rect);
    canvas.ForEachPiece([&](const RECT& piece) {
        const RECT area = Intersect(wanted, piece);
        for (int y = area.top; y < area.bottom; ++y) {
            Pixel* row = canvas.surface->Row(y);
            // XOR with 0x00FFFFFF flips the low 24 bits and keeps the top byte; applying it twice
            // restores the pixel.
            for (int x = area.left; x < area.right; ++x) row[x] ^= 0x00FFFFFF;
        }
    });
}

namespace {

// A pen of width 1 or less paints one pixel; wider pens paint a width x width square starting
// width/2 up and left. For example, width 3 at (10,10) covers 9..11 on both axes, and width 4
// covers 8..11, so even widths lean up and to the left.
void PaintPenPoint(Canvas& canvas, int x, int y, Pixel pixel, int width) {
    if (width <= 1) {
        PutDevicePixel(canvas, x, y, pixel);
        return;
    }
    const int low = width / 2;
    FillDeviceRect(canvas, RECT{x - low, y - low, x - low + width, y - low + width}, pixel);
}

}  // namespace

namespace {

// Liang-Barsky: cuts the segment to `box`; false when it misses it.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const RECT& box) {
    // The segment is read as start + t*(end - start) with t in [0,1]; each of the four box edges
    // can raise the entry t0 or lower the exit t1.
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge has p 0; it misses entirely if its start lies outside that
        // edge (q < 0), and otherwise that edge sets no limit.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, so t0 can only rise; a positive
        // p means it leaves there, so t1 can only fall.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The start is kept because x0 and y0 are overwritten before the end point is computed from
    // them.
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

}  // namespace

void DrawDeviceLine(Canvas& canvas, POINT a, POINT b, Pixel pixel, int width) {
    // The length is measured in 64 bits because the difference of two extreme LONG coordinates
    // does not fit in an int.
    long long span =
        std::max(std::llabs(static_cast<long long>(b.x) - a.x), std::llabs(static_cast<long long>(b.y) - a.y));
    // Very long lines are first clipped to the clip box grown by width + 1 on each side, so pen
    // squares centred just outside the clip still reach it; without this the loop below could run
    // billions of steps.
    if (span > 4LL * kMaxSurfaceSide) {
        // Far-off points: walk only the part near the clip.
        const RECT box{canvas.clip.left - width - 1, canvas.clip.top - width - 1, canvas.clip.right + width + 1,
                       canvas.clip.bottom + width + 1};
        double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
        // A segment that misses the grown box paints nothing.
        if (!ClipSegment(x0, y0, x1, y1, box)) return;
        a = POINT{static_cast<LONG>(std::lround(x0)), static_cast<LONG>(std::lround(y0))};
        b = POINT{static_cast<LONG>(std::lround(x1)), static_cast<LONG>(std::lround(y1))};
    }
    // Integer Bresenham with dy stored negative, so a single error term covers both axes.
    long long x = a.x, y = a.y;
    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = -std::llabs(static_cast<long long>(b.y) - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    long long error = dx + dy;
    // Exactly max(|dx|, |dy|) points are painted, which leaves out `b` itself; a == b paints
    // nothing.
    span = std::max(dx, -dy);
    for (long long step = 0; step < span; ++step) {
        PaintPenPoint(canvas, static_cast<int>(x), static_cast<int>(y), pixel, width);
        const long long twice = 2 * error;
        // Trace for (0,0) to (3,1): dx 3, dy -1, error 2. The loop paints (0,0), then (1,0), after
        // which error drops to 0 and both axes step, then (2,1), and stops before (3,1).
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

bool Shape::Contains(int x, int y) const {
    // The row index is taken in 64 bits so a y far from top cannot overflow; a y outside the built
    // rows is never inside the shape.
    const long long index = static_cast<long long>(y) - top;
    if (index < 0 || index >= static_cast<long long>(rows.size())) return false;
    for (const Span& span : rows[static_cast<size_t>(index)])
        if (x >= span.first && x <= span.last) return true;
    return false;
}

// Only the rows from max(top, rowFrom) up to min(bottom, rowTo) are built, and each row gets
// exactly one span.
Shape RoundedShape(const RECT& input, int ellipseWidth, int ellipseHeight, int rowFrom, int rowTo) {
    const RECT rect = Normalized(input);
    Shape shape;
    shape.top = std::max(static_cast<int>(rect.top), rowFrom);
    const int end = std::min(static_cast<int>(rect.bottom), rowTo);
    if (end <= shape.top) return shape;
    const double width = static_cast<double>(rect.right) - rect.left;
    const double height = static_cast<double>(rect.bottom) - rect.top;
    // The corner radii are half the ellipse size, clamped between zero and half the rectangle, so
    // a negative size gives square corners and an oversized one gives a full ellipse.
    const double a = std::clamp(ellipseWidth / 2.0, 0.0, width / 2);
    const double b = std::clamp(ellipseHeight / 2.0, 0.0, height / 2);
    shape.rows.resize(static_cast<size_t>(end - shape.top));
    for (size_t i = 0; i < shape.rows.size(); ++i) {
        // Each row is sampled at its pixel centre, y + 0.5.
        const double centre = shape.top + static_cast<double>(i) + 0.5;
        double dy = 0;
        // dy is how far the row centre lies inside the top or bottom corner band, measured from
        // the ellipse centre; rows between the bands keep dy 0 and the full width.
        if (centre < rect.top + b) dy = rect.top + b - centre;
        if (centre > rect.bottom - b) dy = centre - (rect.bottom - b);
        double inset = 0;
        // From the ellipse equation, the edge sits a*sqrt(1 - (dy/b)^2) from the ellipse centre,
        // so the inset from the rectangle side is a minus that.
        if (a > 0 && b > 0 && dy > 0) inset = a - a * std::sqrt(std::max(0.0, 1 - (dy / b) * (dy / b)));
        // A pixel x is kept when its centre x + 0.5 lies within [left + inset, right - inset]. For
        // left 0, right 4 and inset 0 this gives pixels 0..3; with inset 1 it gives 1..2.
        shape.rows[i].push_back(Span{static_cast<int>(std::ceil(rect.left + inset - 0.5)),
                                     static_cast<int>(std::floor(rect.right - inset - 0.5))});
    }
    return shape;
}

Shape PolygonShape(const std::vector<POINT>& points, int rowFrom, int rowTo) {
    Shape shape;
    // Fewer than three points enclose no area, so the result is an empty shape.
    if (points.size() < 3) return shape;
    int top = points[0].y, bottom = points[0].y;
    for (const POINT& p : points) {
        top = std::min(top, static_cast<int>(p.y));
        bottom = std::max(bottom, static_cast<int>(p.y));
    }
    shape.top = std::max(top, rowFrom);
    const int end = std::min(bottom, rowTo);
    if (end <= shape.top) return shape;
    shape.rows.resize(static_cast<size_t>(end - shape.top));
    std::vector<double> crossings;
    for (size_t i = 0; i < shape.rows.size(); ++i) {
        const double centre = shape.top + static_cast<double>(i) + 0.5;
        crossings.clear();
        for (size_t k = 0; k < points.size(); ++k) {
            const POINT& p = points[k];
            const POINT& q = points[(k + 1) % points.size()];
            // An edge counts only when its ends lie on opposite sides of the row centre, so
            // horizontal edges never count. Vertices sit on whole rows and centres sit on half
            // rows, so no crossing is counted twice.
            if ((p.y <= centre) == (q.y <= centre)) continue;
            // The crossing's x comes from linear interpolation along the edge at the centre's y.
            crossings.push_back(p.x + (centre - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
        }
        // After sorting, crossings pair up as enter/leave (even-odd rule); an odd last crossing is
        // left unpaired.
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixel x is inside when its centre x + 0.5 falls in [c0, c1). For crossings 1.0 and
            // 4.0 this gives first = ceil(0.5) = 1 and last = ceil(3.5) - 1 = 3, so pixels 1..3.
            const Span span{static_cast<int>(std::ceil(crossings[k] - 0.5)),
                            static_cast<int>(std::ceil(crossings[k + 1] - 0.5)) - 1};
            if (span.first <= span.last) shape.rows[i].push_back(span);
        }
    }
    return shape;
}

// Rows and spans are cut to the clip box here; any clip region is left to PutDevicePixel.
void PaintShape(Canvas& canvas, const Shape& shape, const Pixel* pen, int penWidth, const Pixel* brush) {
    for (size_t i = 0; i < shape.rows.size(); ++i) {
        const int y = shape.top + static_cast<int>(i);
        if (y < canvas.clip.top || y >= canvas.clip.bottom) continue;
        for (const Span& span : shape.rows[i]) {
            const int first = std::max(span.first, static_cast<int>(canvas.clip.left));
            const int last = std::min(span.last, static_cast<int>(canvas.clip.right) - 1);
            for (int x = first; x <= last; ++x) {
                bool edge = false;
                if (pen) {
                    // A pixel is on the outline if any of its four axis neighbours within penWidth
                    // lies outside the shape; with penWidth 0 or less no pixel is an edge.
                    for (int k = 1; k <= penWidth && !edge; ++k)
                        edge = !shape.Contains(x - k, y) || !shape.Contains(x + k, y) || !shape.Contains(x, y - k) ||
                               !shape.Contains(x, y + k);
                }
                // A pixel that is not an edge is left untouched when there is no brush, so a shape
                // with only a pen is drawn as a hollow outline.
                if (edge)
                    PutDevicePixel(canvas, x, y, *pen);
                else if (brush)
                    PutDevicePixel(canvas, x, y, *brush);
            }
        }
    }
}

}  // namespace gdi
