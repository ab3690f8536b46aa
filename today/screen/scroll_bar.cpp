/*
 * Places and paints the Today window's scroll bar. ComputeScrollBar sizes the thumb by the share
 * of the list in view and places it along the bar's free travel by the scroll offset;
 * ScrollOffsetForThumbMove turns a drag of that thumb back into an offset, using the geometry
 * ComputeScrollBar returned. Products are taken in long long so large lists cannot overflow int.
 */
#include "today/screen/scroll_bar.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/window.h"

namespace {

constexpr int kMinThumb = 10;
constexpr COLORREF kTrack = RGB(234, 236, 240);
constexpr COLORREF kTrackEdge = RGB(196, 200, 208);
constexpr COLORREF kThumb = RGB(150, 160, 178);
constexpr COLORREF kThumbEdge = RGB(110, 120, 140);

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

ScrollBarGeometry ComputeScrollBar(const RECT& bar, int totalHeight, int viewHeight, int scrollOffset) {
    ScrollBarGeometry geometry{bar, bar};
    int barHeight = bar.bottom - bar.top;
    // Nothing to scroll, or sizes of zero or less: the thumb stays equal to the whole bar.
    if (totalHeight <= viewHeight || viewHeight <= 0 || barHeight <= 0) return geometry;
    // Example: bar 200, view 300, list 1200 gives a 50-pixel thumb; never under 10 unless the bar
    // itself is shorter.
    int thumbHeight = std::clamp(static_cast<int>(static_cast<long long>(barHeight) * viewHeight / totalHeight),
                                 std::min(kMinThumb, barHeight), barHeight);
    int travel = barHeight - thumbHeight;
    int range = totalHeight - viewHeight;
    int offset = std::clamp(scrollOffset, 0, range);
    // With travel 150, range 900 and offset 450 the thumb top lies 75 pixels down the bar.
    geometry.thumb.top = bar.top + static_cast<int>(static_cast<long long>(travel) * offset / range);
    geometry.thumb.bottom = geometry.thumb.top + thumbHeight;
    return geometry;
}

int ScrollOffsetForThumbMove(const ScrollBarGeometry& geometry, int totalHeight, int viewHeight, int startOffset,
                             int thumbDelta) {
    int range = totalHeight - viewHeight;
    int travel = (geometry.bar.bottom - geometry.bar.top) - (geometry.thumb.bottom - geometry.thumb.top);
    if (range <= 0 || travel <= 0) return 0;
    // Example: travel 150, range 900, a 30-pixel drag moves the list 180 from startOffset, then
    // clamps to 0..range.
    long long moved = static_cast<long long>(thumbDelta) * range / travel;
    return static_cast<int>(std::clamp<long long>(startOffset + moved, 0, range));
}

void PaintScrollBar(HDC dc, const ScrollBarGeometry& geometry) {
    Fill(dc, geometry.bar, kTrack);
    RECT edge = geometry.bar;
    edge.right = edge.left + 1;
    Fill(dc, edge, kTrackEdge);

    // The thumb is inset past the one-pixel track edge and by one pixel elsewhere; a thumb too
    // small for that draws nothing.
    RECT thumb = geometry.thumb;
    thumb.left += 2;
    thumb.right -= 1;
    InflateRect(&thumb, 0, -1);
    if (IsRectEmpty(&thumb)) return;
    Fill(dc, thumb, kThumb);
    Frame(dc, thumb, kThumbEdge);
}
