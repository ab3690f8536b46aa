// A small off-screen surface for drawing tests: a 32-bit bitmap selected
// into a memory DC, filled with one colour, with helpers that read it back.
// Picture() renders the pixels as text rows so a failure shows the shape.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/screen.h"

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Reads the bitmap itself, whatever the DC's clip.
    COLORREF At(int x, int y) const;
    void Fill(COLORREF color);
    int Count(COLORREF color) const;
    // Smallest rectangle holding every pixel that is not `background`
    // (empty at 0,0 when there is none).
    RECT InkBounds(COLORREF background) const;
    // One string per row, one character per pixel; colours missing from the
    // legend show as '?'.
    std::vector<std::string> Picture(const std::map<COLORREF, char>& legend) const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};
