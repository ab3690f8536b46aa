#include "today/screen/theme.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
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

// How much the weave darkens a point: fully on its diagonals; the
// off-by-one diagonals give each crossing a soft, two-pixel knot.
int WeaveShade(int x, int y) {
    if (Mod(x + y, kWeavePitch) == 0 || Mod(x - y, kWeavePitch) == 0) return kWeaveShade;
    if (Mod(x + y, kWeavePitch) == 1 || Mod(x - y, kWeavePitch) == 1) return kWeaveShade / 2;
    return 0;
}

// The gradient at row y, darkened by `shade`: 0x00RRGGBB, the row format of
// 32-bit bitmaps.
std::uint32_t GradientPixel(int y, int screenHeight, int shade) {
    int span = std::max(1, screenHeight - 1);
    int t = std::clamp(y, 0, span);  // flat beyond the screen's ends
    std::uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
        int value = kTop[c] + (kBottom[c] - kTop[c]) * t / span - shade;
        pixel = (pixel << 8) | static_cast<std::uint32_t>(std::clamp(value, 0, 255));
    }
    return pixel;
}

std::uint32_t WatermarkPixel(int x, int y, int screenHeight) {
    return GradientPixel(y, screenHeight, WeaveShade(x, y));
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

namespace {

// The watermark of the screen points [left, left + width) x [top, top + height).
HBITMAP ComputeWatermark(int left, int top, int width, int height, int screenHeight) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const int y = top + row;
        // A row has one gradient colour in three shades.
        const std::uint32_t shades[] = {GradientPixel(y, screenHeight, 0),
                                        GradientPixel(y, screenHeight, kWeaveShade / 2),
                                        GradientPixel(y, screenHeight, kWeaveShade)};
        // The weave repeats every kWeavePitch pixels along a row.
        std::uint32_t period[kWeavePitch];
        for (int i = 0; i < kWeavePitch; ++i) {
            const int shade = WeaveShade(left + i, y);
            period[i] = shades[shade == 0 ? 0 : shade == kWeaveShade ? 2 : 1];
        }
        std::uint32_t* out = pixels.data() + static_cast<size_t>(row) * width;
        for (int column = 0; column < width; ++column) out[column] = period[column % kWeavePitch];
    }
    return CreateBitmap(width, height, 1, 32, pixels.data());
}

bool Blit(HDC dc, const RECT& area, HBITMAP picture, POINT from) {
    HDC source = CreateCompatibleDC(dc);
    if (!source) return false;
    HGDIOBJ previous = SelectObject(source, picture);
    bool painted = BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source,
                          from.x, from.y, SRCCOPY) != FALSE;
    SelectObject(source, previous);
    DeleteDC(source);
    return painted;
}

// Every paint asks for a piece of the same picture: the whole screen's is
// computed once per screen size and pieces are copied out of it.
class ScreenWatermark {
public:
    // `area` shows the screen from `at` on, inside a screen of `screen`.
    bool Paint(HDC dc, const RECT& area, POINT at, SIZE screen) {
        std::lock_guard lock(mutex_);
        if (!picture_ || screen.cx != size_.cx || screen.cy != size_.cy) {
            if (picture_) DeleteObject(picture_);
            picture_ = ComputeWatermark(0, 0, screen.cx, screen.cy, screen.cy);
            size_ = screen;
        }
        return picture_ && Blit(dc, area, picture_, at);
    }

private:
    std::mutex mutex_;
    HBITMAP picture_ = nullptr;
    SIZE size_{0, 0};
};

ScreenWatermark& TheScreenWatermark() {
    static auto* watermark = new ScreenWatermark;  // outlives every item's last paint
    return *watermark;
}

}  // namespace

bool PaintWatermark(HDC dc, const RECT& rect, POINT screenOrigin) {
    RECT clip{};
    if (GetClipBox(dc, &clip) == 0) return false;
    RECT area{};
    if (!IntersectRect(&area, &rect, &clip)) return false;
    const POINT at{screenOrigin.x + area.left, screenOrigin.y + area.top};
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (at.x >= 0 && at.y >= 0 && at.x + width <= screen.cx && at.y + height <= screen.cy)
        return TheScreenWatermark().Paint(dc, area, at, screen);

    // Off the screen's edges (an item scrolled partly out of view).
    HBITMAP picture = ComputeWatermark(at.x, at.y, width, height, screen.cy);
    if (!picture) return false;
    bool painted = Blit(dc, area, picture, {0, 0});
    DeleteObject(picture);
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
