/*
 * Moves the agenda's topLine and repaints the lines area on the item surface, then copies that
 * area straight to the window.
 */
#include "plugin/input/scrolling.h"

#include "platform/gdi.h"
#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/render/agenda_paint.h"
#include "plugin/render/item_bitmap.h"
#include "plugin/render/layout.h"
#include "plugin/settings/live_settings.h"

namespace {

// Example: 8 visible lines with the time status bar shown give 7 rows.
LONG Rows() { return static_cast<LONG>(agendaList.visibleLines) - (ShowTimeStatusBar() ? 1 : 0); }

void RepaintLines() {
    HWND window = agendaList.window;
    if (!window) return;
    HDC itemDc = GetItemDC();
    HDC windowDc = GetDC(window);
    // Painting needs both DCs, but a window DC that was obtained is released whether or not
    // painting happened.
    if (itemDc && windowDc) {
        PaintAgenda(&agendaList, itemDc);
        CopyLinesAreaToWindow(windowDc, GetHeaderHeight(), GetItemHeight());
    }
    if (windowDc) ReleaseDC(window, windowDc);
}

}  // namespace

void ScrollUp() {
    if (!agendaList.scrollable || agendaList.topLine <= 0) return;
    --agendaList.topLine;
    RepaintLines();
}

void ScrollDown() {
    if (!agendaList.scrollable) return;
    // A negative topLine is first raised to 0.
    if (agendaList.topLine < 0) agendaList.topLine = 0;
    // Example: 10 lines and 7 rows let topLine grow to 3, where the last line is in view. The list
    // is repainted even when topLine stays.
    if (agendaList.topLine + Rows() < agendaList.lineCount) ++agendaList.topLine;
    RepaintLines();
}

bool ScrollToTop() {
    if (!agendaList.scrollable) return true;
    if (agendaList.topLine == 0) return false;
    agendaList.topLine = 0;
    RepaintLines();
    return true;
}

bool ScrollToEnd() {
    if (!agendaList.scrollable) return true;
    if (agendaList.topLine + Rows() >= agendaList.lineCount) return false;
    // With 10 lines and 7 rows, topLine becomes 3.
    agendaList.topLine = agendaList.lineCount - Rows();
    RepaintLines();
    return true;
}
