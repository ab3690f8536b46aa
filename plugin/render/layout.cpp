// The layout pass. Everything is recomputed from the settings on every pass;
// only the DCs survive between passes. The header rectangles have two fixed
// sets: with the host's scroll bar the buttons keep their base places, and
// without it they move right by the scroll bar's width while the date text
// widens to fill the gap.
#include "plugin/render/layout.h"

#include <algorithm>
#include <string>

#include "platform/gdi.h"
#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/agenda_surface.h"
#include "plugin/render/fonts.h"
#include "plugin/render/icons.h"
#include "plugin/render/item_bitmap.h"
#include "plugin/settings/live_settings.h"

namespace {

constexpr UINT kMeasureFlags = DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX;
// Beyond any real setting, and small enough that no row arithmetic overflows.
constexpr DWORD kLineCountCeiling = 65535;

constexpr RECT kBaseDateTextRect{29, 2, 116, 19};
constexpr RECT kWideDateTextRect{30, 2, 129, 19};
constexpr RECT kBaseButtonRects[6] = {
    {117, 1, 136, 19}, {137, 1, 154, 19}, {155, 1, 172, 19},
    {173, 1, 190, 19}, {191, 1, 208, 19}, {209, 1, 228, 19},
};
constexpr RECT kLogoRect{0, 1, 21, 19};

struct Layout {
    int lineCount = kMinLinesToDisplay;
    int linesAreaHeight = 2;
    int lineHeight = 0;
    int width = 0;
    RECT header{};
    RECT dateText = kBaseDateTextRect;
    RECT buttons[6] = {};
    RECT linesArea{};
    RECT scrollUp{};
    RECT scrollDown{};
};

Layout layout;

RECT Moved(RECT r, int dx) { return RECT{r.left + dx, r.top, r.right + dx, r.bottom}; }

// The height DrawTextW gives `count` lines of "Ag" in the item text font;
// 0 when the count is beyond what the line text may hold or GDI fails.
int MeasureLines(int count) {
    if (count > kMaxMeasuredLines) return 0;
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += u'\n';
        text += u"Ag";
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 0;
    HGDIOBJ previousFont = nullptr;
    if (HFONT font = GetFont(1, 0)) previousFont = SelectObject(dc, font);
    RECT rect{0, 0, 100, 0};
    const int drawn = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, kMeasureFlags);
    if (previousFont) SelectObject(dc, previousFont);
    DeleteDC(dc);
    return drawn ? rect.bottom - rect.top + 1 : 0;
}

void SetHeaderRects(bool hostScrollBar) {
    const int shift = hostScrollBar ? 0 : kHostScrollBarWidth;
    layout.dateText = hostScrollBar ? kBaseDateTextRect : kWideDateTextRect;
    for (int i = 0; i < 6; ++i) layout.buttons[i] = Moved(kBaseButtonRects[i], shift);
    layout.header = RECT{0, 0, layout.width, 20};
    layout.linesArea = RECT{0, kHeaderHeight, layout.width, kHeaderHeight + layout.linesAreaHeight - 1};
}

void SetUpSurface(HWND window, HDC windowDc) {
    AgendaSurfaceFonts fonts{GetFont(1, 0), GetFont(1, 1), GetFont(1, 2), GetFont(5, 1)};
    SetUpAgendaSurface(&agendaList, layout.width + 1, layout.linesAreaHeight, window, windowDc,
                       POINT{0, kHeaderHeight}, layout.lineCount, layout.lineHeight, fonts);
}

}  // namespace

void ComputeLineMetrics() {
    ReloadLiveSettings();
    DWORD count = LinesToDisplay();
    // Fewer rows than the day label and both scroll arrows need would hide
    // every line (and none would leave nothing to divide the area by).
    if (count < kMinLinesToDisplay) count = kMinLinesToDisplay;
    layout.lineCount = static_cast<int>(std::min(count, kLineCountCeiling));
    layout.linesAreaHeight = MeasureLines(layout.lineCount) + 2;
    layout.lineHeight = (layout.linesAreaHeight - 2) / layout.lineCount;
}

void ComputeLayout() {
    HWND window = pluginState.pluginWindow;
    // GetDC(NULL) would be the whole screen: without a window only the
    // metrics can be computed.
    HDC windowDc = window ? GetDC(window) : nullptr;
    ComputeLineMetrics();
    if (windowDc) {
        RebuildItemBitmap(windowDc, GetItemHeight());
        RebuildColouredIconLists(windowDc);
    }
    layout.width = GetLayoutWidth(pluginState.hostScrollBar);
    SetHeaderRects(pluginState.hostScrollBar);
    if (windowDc) {
        SetUpSurface(window, windowDc);
        ReleaseDC(window, windowDc);
    }
}

int GetHeaderHeight() { return kHeaderHeight; }
int GetLinesAreaHeight() { return layout.linesAreaHeight; }
int GetLineHeight() { return layout.lineHeight; }
int GetItemHeight() { return kHeaderHeight + layout.linesAreaHeight; }
int GetLayoutLineCount() { return layout.lineCount; }

int GetLayoutWidth(bool hostScrollBar) {
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    return hostScrollBar ? screen - kHostScrollBarWidth : screen;
}

int GetCurrentLayoutWidth() { return layout.width; }

RECT HeaderRect() { return layout.header; }
RECT LogoRect() { return kLogoRect; }
RECT DateTextRect() { return layout.dateText; }

RECT HeaderButtonRect(int button) {
    if (button < 1 || button > 6) return RECT{};
    return layout.buttons[button - 1];
}

RECT LinesAreaRect() { return layout.linesArea; }
RECT ScrollUpRect() { return layout.scrollUp; }
RECT ScrollDownRect() { return layout.scrollDown; }

void SetScrollArrowRects(bool arrowsShown) {
    if (!arrowsShown) {
        layout.scrollUp = layout.scrollDown = RECT{};
        return;
    }
    const int w = layout.width;
    const int h = layout.linesAreaHeight;
    layout.scrollUp = RECT{w - 17, h - 22, w - 2, h - 9};
    layout.scrollDown = RECT{w - 17, h - 7, w - 2, h + 6};
}
