/*
 * Implements the banded Region: construction from a rectangle, point and rectangle queries,
 * equality, and the Boolean combinations. Combine sweeps down through every distinct top and
 * bottom edge of both inputs. For each horizontal slab it fetches each input's spans (SpansAt),
 * merges them over every distinct x edge using Keep for the operation (CombineSpans), and appends
 * the result as a band, folding it into the band above when they match (AppendBand). The bounding
 * box is computed last. Offset, Intersect, Subtract and Unite are thin wrappers, some with
 * shortcuts that avoid the sweep.
 */
#include "gdi/region.h"

#include <algorithm>

#include "gdi/rect_math.h"
#include "platform/gdi.h"

namespace gdi {

namespace {

// Half-open, unlike the inclusive spans in raster.h.
struct Span {
    int left = 0;
    int right = 0;  // excluded
    bool operator==(const Span&) const = default;
};

// The spans of the band of `region` that covers row `y`. `index` walks
// forward over the bands as `y` grows, so a whole sweep is linear.
void SpansAt(const Region& region, size_t& index, int y, std::vector<Span>& out) {
    out.clear();
    const auto& rects = region.rects;
    while (index < rects.size() && rects[index].bottom <= y) ++index;
    // A y in a gap between bands, or below the last band, has no spans.
    if (index >= rects.size() || rects[index].top > y) return;
    // Every rectangle sharing the found band's top belongs to that band, and bands are stored left
    // to right.
    for (size_t i = index; i < rects.size() && rects[i].top == rects[index].top; ++i)
        out.push_back(Span{rects[i].left, rects[i].right});
}

bool Keep(bool inA, bool inB, RegionOp op) {
    switch (op) {
    case RegionOp::And: return inA && inB;
    case RegionOp::Or: return inA || inB;
    case RegionOp::Xor: return inA != inB;
    case RegionOp::Diff: return inA && !inB;
    }
    return false;
}

bool Covers(const std::vector<Span>& spans, size_t& index, int x) {
    while (index < spans.size() && spans[index].right <= x) ++index;
    return index < spans.size() && spans[index].left <= x;
}

// Consecutive distinct edges bound intervals that each input covers either completely or not at
// all, so testing an interval's left end is enough.
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionOp op, std::vector<int>& edges,
                  std::vector<Span>& out) {
    out.clear();
    edges.clear();
    for (const Span& s : a) edges.insert(edges.end(), {s.left, s.right});
    for (const Span& s : b) edges.insert(edges.end(), {s.left, s.right});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int x = edges[i];
        if (!Keep(Covers(a, ia, x), Covers(b, ib, x), op)) continue;
        // Kept intervals that meet are joined, so output spans never touch. Example: a [0,4), b
        // [2,6), Xor gives edges 0,2,4,6; [0,2) is kept, [2,4) is dropped (both inputs cover it)
        // and [4,6) is kept.
        if (!out.empty() && out.back().right == x)
            out.back().right = edges[i + 1];
        else
            out.push_back(Span{x, edges[i + 1]});
    }
}

// Appends the band [top, bottom) x spans, merging it into the band above
// when that one ends at `top` with the same spans.
void AppendBand(Region& region, size_t& lastBandStart, int top, int bottom, const std::vector<Span>& spans) {
    // An empty band adds nothing, leaving a vertical gap between bands.
    if (spans.empty()) return;
    auto& rects = region.rects;
    // lastBandStart marks the first rectangle of the band above; on the first call the list is
    // empty, so lastCount is 0 and no merge is tried.
    const size_t lastCount = rects.size() - lastBandStart;
    if (lastCount == spans.size() && rects.back().bottom == top) {
        bool same = true;
        for (size_t i = 0; i < lastCount && same; ++i)
            same = rects[lastBandStart + i].left == spans[i].left && rects[lastBandStart + i].right == spans[i].right;
        if (same) {
            // Stretching the band above, instead of adding an identical band, keeps each region's
            // list unique, which operator== relies on.
            for (size_t i = lastBandStart; i < rects.size(); ++i) rects[i].bottom = bottom;
            return;
        }
    }
    lastBandStart = rects.size();
    for (const Span& s : spans) rects.push_back(RECT{s.left, top, s.right, bottom});
}

void ComputeBox(Region& region) {
    if (region.rects.empty()) {
        region.box = RECT{};
        return;
    }
    // Bands are sorted by top, so the first rectangle gives the top and the last gives the bottom;
    // left and right need a full scan.
    RECT box = region.rects.front();
    box.bottom = region.rects.back().bottom;
    for (const RECT& r : region.rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    region.box = box;
}

}  // namespace

Region::Region(const RECT& rect) {
    const RECT r = Normalized(rect);
    // An empty rectangle, after reversed edges are swapped, gives the empty region with an
    // all-zero box.
    if (RectEmpty(r)) return;
    rects.push_back(r);
    box = r;
}

int Region::Kind() const { return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }

bool Region::Contains(int x, int y) const {
    // The box test rejects most outside points before any rectangle is scanned.
    if (!gdi::Contains(box, x, y)) return false;
    for (const RECT& r : rects) {
        // Rectangles are sorted by top, so once one starts below y, none after it can hold the
        // point.
        if (r.top > y) return false;
        if (gdi::Contains(r, x, y)) return true;
    }
    return false;
}

bool Region::Overlaps(const RECT& rect) const {
    const RECT r = Normalized(rect);
    if (RectEmpty(gdi::Intersect(box, r))) return false;
    for (const RECT& piece : rects) {
        // Every later piece starts at or below this one, so none can reach into `rect` once a
        // piece starts at its bottom.
        if (piece.top >= r.bottom) return false;
        if (!RectEmpty(gdi::Intersect(piece, r))) return true;
    }
    return false;
}

bool Region::operator==(const Region& other) const {
    // Comparing the lists is enough because the banded form of a pixel set is unique; the box
    // follows from the rectangles.
    if (rects.size() != other.rects.size()) return false;
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& a = rects[i];
        const RECT& b = other.rects[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
    }
    return true;
}

Region Combine(const Region& a, const Region& b, RegionOp op) {
    Region out;
    std::vector<int> ys;
    ys.reserve(2 * (a.rects.size() + b.rects.size()));
    for (const auto* region : {&a, &b})
        for (const RECT& r : region->rects) ys.insert(ys.end(), {r.top, r.bottom});
    // Between two consecutive distinct ys no input rectangle starts or ends, so the spans found at
    // ys[i] hold for the whole slab. Example: Or of (0,0)-(4,2) with (2,1)-(6,3) gives slabs [0,1)
    // with [0,4), [1,2) with [0,6) and [2,3) with [2,6).
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Span> spansA, spansB, spans;
    std::vector<int> edges;
    size_t indexA = 0, indexB = 0, lastBandStart = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        SpansAt(a, indexA, ys[i], spansA);
        SpansAt(b, indexB, ys[i], spansB);
        CombineSpans(spansA, spansB, op, edges, spans);
        AppendBand(out, lastBandStart, ys[i], ys[i + 1], spans);
    }
    ComputeBox(out);
    return out;
}

Region Offset(const Region& region, int dx, int dy) {
    Region out = region;
    for (RECT& r : out.rects) r = gdi::Offset(r, dx, dy);
    // The empty region keeps its all-zero box instead of a shifted one.
    if (!out.Empty()) out.box = gdi::Offset(out.box, dx, dy);
    return out;
}

Region Intersect(const Region& region, const RECT& rect) {
    // A one-rectangle region intersects directly; an empty result turns into the empty region
    // through the Region constructor.
    if (region.Simple()) return Region(gdi::Intersect(region.box, Normalized(rect)));
    return Combine(region, Region(rect), RegionOp::And);
}

Region Subtract(const Region& region, const RECT& rect) {
    // When the rectangle misses the box, the region is returned unchanged without a sweep.
    if (RectEmpty(gdi::Intersect(region.box, Normalized(rect)))) return region;
    return Combine(region, Region(rect), RegionOp::Diff);
}

Region Unite(const Region& region, const RECT& rect) { return Combine(region, Region(rect), RegionOp::Or); }

}  // namespace gdi
