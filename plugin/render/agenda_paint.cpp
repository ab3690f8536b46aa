// The lines area is composed on the agenda surface: the host's background
// first (lines are drawn transparently over it), then the day label, lines,
// marks and the time status bar, and only then copied into the item bitmap.
#include "plugin/render/agenda_paint.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/today.h"
#include "platform/window.h"
#include "plugin/calendar/locale_text.h"
#include "plugin/render/colors.h"
#include "plugin/render/icons.h"
#include "plugin/render/layout.h"
#include "plugin/render/time_status_bar.h"
#include "plugin/settings/live_settings.h"
#include "plugin/render/agenda_lines.h"

namespace {

constexpr int kWatermarkOverhang = 40;
// The background is taken from this far down the watermark so it lines up
// with the host's picture under the item.
constexpr int kWatermarkSourceTop = 19;
constexpr int kMoreItemsOffset = 8;

void FillInclusive(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT area{r.left, r.top, r.right + 1, r.bottom + 1};
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

void DrawScrollArrows(AgendaList* list, int visible) {
    const LONG s = list->topLine;
    const LONG n = list->lineCount;
    if (n <= visible) {
        SetScrollArrowRects(false);
        return;
    }
    const bool moreBelow = s < 1 ? n > visible : s + visible < n;
    const LONG x = list->surfaceRight - 17;
    const LONG h = list->surfaceBottom + 1;
    HICON down = ScrollArrowIcon(moreBelow ? ScrollArrow::DownEnabled : ScrollArrow::DownDisabled);
    HICON up = ScrollArrowIcon(s < 1 ? ScrollArrow::UpDisabled : ScrollArrow::UpEnabled);
    if (down) DrawIconEx(list->memoryDc, x, h - 29, down, 0, 0, 0, nullptr, DI_NORMAL);
    if (up) DrawIconEx(list->memoryDc, x, h - 44, up, 0, 0, 0, nullptr, DI_NORMAL);
    SetScrollArrowRects(true);
}

void DrawMarks(AgendaList* list, int visible) {
    if (!list->scrollable) {
        SetScrollArrowRects(false);
        if (list->hitCount > visible) {
            DrawMoreItemsIcon(AgendaDayType(*list), list->memoryDc, list->surfaceInnerRect.right - 7,
                              list->dayLabelRect.top - kMoreItemsOffset);
        }
        return;
    }
    DrawScrollArrows(list, visible);
}

}  // namespace

void PaintAgenda(AgendaList* list, HDC itemDc) {
    if (!list->memoryDc) return;
    DrawAgendaBackground(list);
    DrawDayLabel(list);
    const bool statusBar = ShowTimeStatusBar() != 0;
    const int visible = static_cast<int>(list->visibleLines) - (statusBar ? 1 : 0);
    if (list->built) {
        DrawAgendaLines(list, visible);
        DrawMarks(list, visible);
        if (statusBar) DrawTimeStatusBar(list);
    } else {
        SetScrollArrowRects(false);
    }
    // surfaceRight/Bottom are the last column and row, so the size is one more.
    BitBlt(itemDc, list->surfaceOrigin.x, list->surfaceOrigin.y, list->surfaceRight + 1, list->surfaceBottom + 1,
           list->memoryDc, 0, 0, SRCCOPY);
}

void DrawAgendaBackground(AgendaList* list) {
    RECT client{};
    if (!list->memoryDc || !GetClientRect(list->window, &client)) return;
    HDC dc = CreateCompatibleDC(list->memoryDc);
    HBITMAP bitmap = dc ? CreateCompatibleBitmap(list->memoryDc, client.right, client.bottom) : nullptr;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        // A host that does not draw its watermark leaves the class's white.
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TODAYDRAWWATERMARKINFO info{dc, client, list->window};
        info.rc.bottom += kWatermarkOverhang;
        SendMessageW(GetParent(list->window), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
        BitBlt(list->memoryDc, 0, 0, list->surfaceRight + 1, list->surfaceBottom + 20, dc, 0, kWatermarkSourceTop,
               SRCCOPY);
        SelectObject(dc, previous);
        DeleteObject(bitmap);
    }
    if (dc) DeleteDC(dc);
}

void DrawDayLabel(AgendaList* list) {
    HDC dc = list->memoryDc;
    if (!dc) return;
    const int offset = DayColourOffset(AgendaDayType(*list));
    const COLORREF background = GetColor(kColorDayBoxBackground + offset);
    FillInclusive(dc, list->dayLabelRect, background);

    WCHAR initials[3] = {};
    GetDayInitials(list->day.wDayOfWeek, initials);
    WCHAR text[16];
    _snwprintf(text, 16, u"%s %d", initials, static_cast<int>(list->day.wDay));
    const int saved = SaveDC(dc);
    if (list->labelFont) SelectObject(dc, list->labelFont);
    SetBkColor(dc, background);
    SetTextColor(dc, GetColor(kColorDayBoxText + offset));
    RECT textRect = list->dayLabelTextRect;
    DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_NOPREFIX);
    RestoreDC(dc, saved);
}
