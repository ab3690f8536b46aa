#include "today/screen/theme.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"

namespace {

struct ThemeEntry {
    DWORD id;
    COLORREF color;
};

constexpr ThemeEntry kColors[] = {
    {TODAYCOLOR_TEXT, RGB(0, 0, 0)},
    {TODAYCOLOR_SEPARATOR, RGB(136, 136, 136)},
    {TODAYCOLOR_HIGHLIGHT, RGB(24, 82, 156)},
    {TODAYCOLOR_HIGHLIGHTEDTEXT, RGB(255, 255, 255)},
};

// Gradient ends: almost white at the top, a pale blue-grey at the bottom.
constexpr int kTop[3] = {252, 252, 254};
constexpr int kBottom[3] = {226, 233, 243};
// The weave: two families of diagonals, this far apart, this much darker.
constexpr int kWeavePitch = 16;
constexpr int kWeaveShade = 5;

int Mod(int value, int divisor) {
    int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// 0x00RRGGBB, the row format of 32-bit bitmaps.
std::uint32_t WatermarkPixel(int x, int y, int screenHeight) {
    int span = std::max(1, screenHeight - 1);
    int t = std::clamp(y, 0, span);  // flat beyond the screen's ends
    int shade = 0;
    // Off-by-one diagonals give each crossing a soft, two-pixel knot.
    if (Mod(x + y, kWeavePitch) == 0 || Mod(x - y, kWeavePitch) == 0) shade = kWeaveShade;
    else if (Mod(x + y, kWeavePitch) == 1 || Mod(x - y, kWeavePitch) == 1) shade = kWeaveShade / 2;
    std::uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
        int value = kTop[c] + (kBottom[c] - kTop[c]) * t / span - shade;
        pixel = (pixel << 8) | static_cast<std::uint32_t>(std::clamp(value, 0, 255));
    }
    return pixel;
}

}  // namespace

COLORREF ThemeColor(DWORD colorId) {
    for (const ThemeEntry& entry : kColors) {
        if (entry.id == colorId) return entry.color;
    }
    return RGB(0, 0, 0);
}

COLORREF WatermarkColorAt(int screenX, int screenY, int screenHeight) {
    std::uint32_t pixel = WatermarkPixel(screenX, screenY, screenHeight);
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

bool PaintWatermark(HDC dc, const RECT& rect, POINT screenOrigin) {
    RECT clip{};
    if (GetClipBox(dc, &clip) == 0) return false;
    RECT area{};
    if (!IntersectRect(&area, &rect, &clip)) return false;
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);

    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        int y = screenOrigin.y + area.top + row;
        for (int column = 0; column < width; ++column) {
            pixels[static_cast<size_t>(row) * width + column] =
                WatermarkPixel(screenOrigin.x + area.left + column, y, screenHeight);
        }
    }
    HBITMAP picture = CreateBitmap(width, height, 1, 32, pixels.data());
    HDC source = picture ? CreateCompatibleDC(dc) : nullptr;
    bool painted = false;
    if (source) {
        HGDIOBJ previous = SelectObject(source, picture);
        painted = BitBlt(dc, area.left, area.top, width, height, source, 0, 0, SRCCOPY) != FALSE;
        SelectObject(source, previous);
        DeleteDC(source);
    }
    if (picture) DeleteObject(picture);
    return painted;
}

BOOL DrawWatermarkFor(const TODAYDRAWWATERMARKINFO& info) {
    POINT origin{0, 0};
    if (IsWindow(info.hwnd)) ClientToScreen(info.hwnd, &origin);
    POINT viewport{0, 0};
    if (!GetViewportOrgEx(info.hdc, &viewport)) return FALSE;
    origin.x += viewport.x;
    origin.y += viewport.y;
    return PaintWatermark(info.hdc, info.rc, origin) ? TRUE : FALSE;
}
