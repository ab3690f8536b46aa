/*
 * The constructor creates a memory DC and a compatible bitmap, selects the bitmap, and fills it.
 * The destructor puts the DC's previous object back before deleting the bitmap, because GDI must
 * not delete a bitmap while it is selected. Each reader takes a fresh snapshot of the bitmap
 * through ReadSurfacePixels, so drawing done through dc() shows up on the next call.
 */
#include "support/memory_canvas.h"

#include <algorithm>

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
}

MemoryCanvas::~MemoryCanvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

// Takes a whole snapshot for a single pixel, so loops should use Count, InkBounds or Picture
// instead.
COLORREF MemoryCanvas::At(int x, int y) const { return ReadSurfacePixels(bitmap_).At(x, y); }

void MemoryCanvas::Fill(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    const RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

int MemoryCanvas::Count(COLORREF color) const {
    const PixelImage image = ReadSurfacePixels(bitmap_);
    int count = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) count += image.At(x, y) == color ? 1 : 0;
    return count;
}

RECT MemoryCanvas::InkBounds(COLORREF background) const {
    const PixelImage image = ReadSurfacePixels(bitmap_);
    // The bounds start inverted, with left at width and right at 0, so the first ink pixel sets
    // all four sides. Right and bottom are exclusive; for example, one ink pixel at (3, 5) gives
    // {3, 5, 4, 6}.
    RECT bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (image.At(x, y) == background) continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    // Right stays 0 only when no pixel differs from the background.
    if (bounds.right == 0) return RECT{0, 0, 0, 0};
    return bounds;
}

std::vector<std::string> MemoryCanvas::Picture(const std::map<COLORREF, char>& legend) const {
    const PixelImage image = ReadSurfacePixels(bitmap_);
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
        std::string row;
        for (int x = 0; x < width_; ++x) {
            auto it = legend.find(image.At(x, y));
            // Colours are matched exactly, so a colour that is one step off shows as '?'.
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}
