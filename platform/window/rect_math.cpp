// Rectangle arithmetic: the internal helpers and the public rectangle calls.
// Rectangles exclude their right and bottom edges.
#include <algorithm>

#include "window/wm_state.h"

namespace wm {

// Zero-width, zero-height and inverted rectangles all count as empty.
bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

RECT Intersect(const RECT& a, const RECT& b) {
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Empty results are normalised to all zeros. For example, {0,0,10,10} and {20,20,30,30} give
    // left 20 and right 10, so the result is {}.
    return IsEmpty(result) ? RECT{} : result;
}

RECT Union(const RECT& a, const RECT& b) {
    // An empty operand is ignored rather than stretching the union to include its corners.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& rect, LONG dx, LONG dy) {
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

bool Contains(const RECT& rect, POINT point) {
    // Right and bottom are exclusive, so (10,5) is not inside {0,0,10,10}.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace wm

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

// A null pointer counts as empty.
BOOL IsRectEmpty(const RECT* rect) { return !rect || wm::IsEmpty(*rect); }

BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point) { return rect && wm::Contains(*rect, point); }

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) return FALSE;
    *out = wm::Intersect(*a, *b);
    return !wm::IsEmpty(*out);
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) return FALSE;
    *out = wm::Union(*a, *b);
    // Two empty inputs would return b as it stands; this makes the result all zeros.
    if (wm::IsEmpty(*out)) *out = RECT{};
    return !wm::IsEmpty(*out);
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    *rect = wm::Offset(*rect, dx, dy);
    return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}
