// The paint pass does not use BeginPaint: the whole item is drawn on every
// pass, header onto the window and the lines area through the off-screen
// surfaces, so partial updates never show half a frame.
#include "plugin/render/paint_item.h"

#include "platform/gdi.h"
#include "platform/today.h"
#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/agenda_paint.h"
#include "plugin/render/item_bitmap.h"
#include "plugin/render/layout.h"
#include "plugin/render/header.h"

namespace {

void DrawSeparator(HWND window, HDC dc) {
    const COLORREF colour =
        static_cast<COLORREF>(SendMessageW(GetParent(window), TODAYM_GETCOLOR, kHostSeparatorColor, 0));
    const RECT header = HeaderRect();
    const POINT points[2] = {{header.left + 2, header.bottom}, {header.right - 2, header.bottom}};
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    Polyline(dc, points, 2);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

}  // namespace

void PaintItem(HWND window) {
    HDC dc = GetDC(window);
    ComputeLayout();
    if (dc) {
        PaintHeader(window, dc);
        DrawSeparator(window, dc);
    }
    repaintPending = false;
    if (HDC itemDc = GetItemDC()) PaintAgenda(&agendaList, itemDc);
    if (dc) {
        CopyLinesAreaToWindow(dc, GetHeaderHeight(), GetItemHeight());
        ReleaseDC(window, dc);
    }
}
