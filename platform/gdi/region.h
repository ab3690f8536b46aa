// A set of pixels kept as y-x bands: rectangles sorted by top, then left.
// The rectangles of one band share their top and bottom and neither touch nor
// overlap; two bands that meet and hold the same spans are one band. So a
// region has exactly one list of rectangles, and equal regions compare equal
// by their lists. Pure data: no locks, no handles (objects.cpp puts regions
// behind HRGN).
#pragma once

#include <vector>

#include "platform/types.h"

namespace gdi {

enum class RegionOp { And, Or, Xor, Diff };

struct Region {
    std::vector<RECT> rects;  // banded as above; empty for the empty region
    RECT box{};               // bounding box; all zero when empty

    Region() = default;
    explicit Region(const RECT& rect);

    bool Empty() const { return rects.empty(); }
    bool Simple() const { return rects.size() == 1; }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    bool Contains(int x, int y) const;
    // Some pixel of `rect` lies in the region.
    bool Overlaps(const RECT& rect) const;
    bool operator==(const Region& other) const;
};

Region Combine(const Region& a, const Region& b, RegionOp op);
Region Offset(const Region& region, int dx, int dy);
Region Intersect(const Region& region, const RECT& rect);
Region Subtract(const Region& region, const RECT& rect);
Region Unite(const Region& region, const RECT& rect);

}  // namespace gdi
