// The day label box is sized by the widest label it could show ("WW 33" in
// its bold font), so the box does not change size from day to day.
#include "plugin/render/agenda_surface.h"

#include "platform/gdi.h"

namespace {

constexpr WCHAR kWidestDayLabel[] = u"WW 33";
constexpr int kWidestDayLabelLength = 5;
constexpr int kArrowColumn = 18;  // rows beside the scroll arrows end this much earlier

SIZE MeasureWidestLabel(HDC dc, HFONT font) {
    SIZE size{};
    // The label font is selected only when one is given; otherwise the DC's current font measures
    // the label. The earlier font is put back afterwards.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    // With a maximum extent of 0 and null fit and width outputs, this call only fills in the size
    // of the whole string.
    GetTextExtentExPointW(dc, kWidestDayLabel, kWidestDayLabelLength, 0, nullptr, nullptr, &size);
    if (previous) SelectObject(dc, previous);
    return size;
}

void PlaceDayLabel(AgendaList* list, SIZE label) {
    const LONG width = label.cx - 2;
    const LONG bottom = list->surfaceBottom;
    // The box's left edge works out to surfaceRight - cx. For example, a 200-pixel surface
    // (surfaceRight 199) and a 30-by-14 label give a box from 169 to 199 across and from bottom -
    // 14 to bottom down.
    list->dayLabelRect = RECT{list->surfaceRight - width - 2, bottom - label.cy, list->surfaceRight, bottom};
    list->dayLabelTextRect = list->dayLabelRect;
    // The text rectangle keeps the box's width but is shifted one pixel to the right.
    ++list->dayLabelTextRect.left;
    ++list->dayLabelTextRect.right;
}

}  // namespace

void SetUpAgendaSurface(AgendaList* list, int width, int height, HWND window, HDC windowDc, POINT origin,
                        int lineCount, int lineHeight, const AgendaSurfaceFonts& fonts) {
    // Releasing first lets a repeated setup replace the old surface instead of leaking it.
    ReleaseAgendaSurface(list);
    list->window = window;
    list->memoryDc = CreateCompatibleDC(windowDc);
    if (list->memoryDc) {
        list->bitmap = CreateCompatibleBitmap(windowDc, width, height);
        // Selecting the bitmap displaces the DC's original one, which is kept in the list.
        if (list->bitmap) list->previousBitmap = static_cast<HBITMAP>(SelectObject(list->memoryDc, list->bitmap));
    }
    list->surfaceOrigin = origin;
    // Right and bottom are the last pixel indexes, and the inner rectangle stops one pixel further
    // in.
    list->surfaceRight = width - 1;
    list->surfaceBottom = height - 1;
    list->surfaceInnerRect = RECT{0, 0, width - 2, height - 2};
    list->lineHeight = lineHeight;
    list->visibleLines = static_cast<DWORD>(lineCount);
    list->normalFont = fonts.normal;
    list->boldFont = fonts.bold;
    list->italicFont = fonts.italic;
    list->labelFont = fonts.label;
    // Without a memory DC the label is measured on the window DC, so the day label box is still
    // placed.
    PlaceDayLabel(list, MeasureWidestLabel(list->memoryDc ? list->memoryDc : windowDc, fonts.label));
    ComputeKindOrder(list);
}

RECT AgendaRowRect(const AgendaList& list, int row, bool arrowsShown) {
    const int n = static_cast<int>(list.visibleLines);
    const LONG top = row * list.lineHeight;
    RECT rect{1, top, list.surfaceRight - 2, top + list.lineHeight};
    // The last row stops 2 pixels before the day label box. With arrows shown, the two rows above
    // it stop kArrowColumn earlier: with 5 lines, rows 2 and 3 are shortened. When there is only
    // one line, this branch wins.
    if (row == n - 1) {
        rect.right = list.dayLabelRect.left - 2;
    } else if (arrowsShown && (row == n - 3 || row == n - 2)) {
        rect.right = list.surfaceRight - 2 - kArrowColumn;
    }
    return rect;
}
