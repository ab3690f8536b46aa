// Geometry: the bar is the strip left of the day label, as tall as the
// label. Each block holds six hour cells; colour 17 filled under the cells
// shows between them as dividing lines. An hour cell is split into quarters
// only as far as its width allows: a booked half fills exactly half the cell
// (rounded up), a single booked quarter a quarter of it (rounded down).
// Fills include their right and bottom edges.
#include "plugin/render/time_status_bar.h"

#include <utility>

#include "platform/gdi.h"
#include "plugin/render/day_type.h"
#include "plugin/render/colors.h"

namespace {

constexpr int kHoursPerBlock = 6;
constexpr int kHoursPerBar = 12;

struct Block {
    RECT rect;  // inclusive
    int firstHour;
    COLORREF freeColour;
    COLORREF busyColour;
};

void Fill(HDC dc, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour) {
    if (right < left || bottom < top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT area{left, top, right + 1, bottom + 1};
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

void DrawHalves(HDC dc, const RECT& c, int cell, const BYTE* b, COLORREF busy) {
    const int q = (cell - 1) / 4;
    const int half = cell / 2;  // (cell - 1) / 2 rounded up
    if (b[0] && b[1]) Fill(dc, c.left, c.top, c.left + half - 1, c.bottom, busy);
    else if (b[0]) Fill(dc, c.left, c.top, c.left + q - 1, c.bottom, busy);
    else if (b[1]) Fill(dc, c.left + q, c.top, c.left + half - 1, c.bottom, busy);

    if (b[2] && b[3]) Fill(dc, c.right - half + 1, c.top, c.right, c.bottom, busy);
    else if (b[2]) Fill(dc, c.left + half, c.top, c.left + half + q - 1, c.bottom, busy);
    else if (b[3]) Fill(dc, c.right - q + 1, c.top, c.right, c.bottom, busy);
}

void DrawHourCells(HDC dc, const Block& block, int cell, const TimeMap& map) {
    for (int k = 0; k < kHoursPerBlock; ++k) {
        const LONG left = block.rect.left + 1 + k * cell;
        const RECT c{left, block.rect.top + 1, left + cell - 2, block.rect.bottom - 1};
        Fill(dc, c.left, c.top, c.right, c.bottom, block.freeColour);
        const BYTE* b = &map.slots[4 * (block.firstHour + k)];
        if (b[0] && b[1] && b[2] && b[3]) Fill(dc, c.left, c.top, c.right, c.bottom, block.busyColour);
        else DrawHalves(dc, c, cell, b, block.busyColour);
    }
}

void DrawAllDayStripe(HDC dc, const RECT& r) {
    Fill(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 3, GetColor(kColorStatusBarLine));
    Fill(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 2, GetColor(kColorStatusBarAllDay));
}

// The hour cell's width and the gap between the blocks. Where the plain
// division leaves the blocks overlapping (a remainder of 1 or 2), the
// afternoon block would cover the morning's last dividing line: the blocks
// then share one line, and if that does not fit either, the cells lose a
// pixel each.
std::pair<int, int> CellAndGap(LONG usable) {
    int cell = static_cast<int>(usable / kHoursPerBar);
    int extra = static_cast<int>(usable - kHoursPerBar * cell - 4);
    if (extra >= -1) return {cell, extra};
    if (kHoursPerBar * cell + 2 <= usable) return {cell, -1};
    --cell;
    return {cell, static_cast<int>(usable - kHoursPerBar * cell - 4)};
}

}  // namespace

void DrawTimeStatusBar(AgendaList* list) {
    HDC dc = list->memoryDc;
    if (!dc) return;
    const RECT& label = list->dayLabelRect;
    const LONG x = 0, y = label.top;
    const LONG w = label.left, h = label.bottom - label.top + 1;
    Fill(dc, x, y, x + w - 1, y + h - 1, GetColor(kColorDayBoxBackground + DayColourOffset(AgendaDayType(*list))));

    const LONG usable = (w % kHoursPerBar == 0) ? w - 1 : w;
    const auto [cell, extra] = CellAndGap(usable);
    const RECT a{x + 1, y + 1, x + kHoursPerBlock * cell + 1, y + h - 3};
    const RECT b{a.right + extra + 1, a.top, a.right + kHoursPerBlock * cell + 1 + extra, a.bottom};
    const Block blocks[2] = {
        {a, 0, GetColor(kColorStatusBarFreeMorning), GetColor(kColorStatusBarBusyMorning)},
        {b, kHoursPerBlock, GetColor(kColorStatusBarFreeAfternoon), GetColor(kColorStatusBarBusyAfternoon)},
    };
    // Each step covers both blocks before the next begins: where the blocks
    // share their dividing line, the afternoon's cells stay clear of it.
    for (const Block& block : blocks)
        Fill(dc, block.rect.left, block.rect.top, block.rect.right, block.rect.bottom, GetColor(kColorStatusBarLine));
    for (const Block& block : blocks) DrawHourCells(dc, block, cell, list->timeMap);
    if (list->timeMap.allDayBooked)
        for (const Block& block : blocks) DrawAllDayStripe(dc, block.rect);
}
