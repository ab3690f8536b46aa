/*
 * Answers WM_PAINT by painting the item, then calls NotePaint once the paint pass is over.
 */
#include "plugin/host/window_paint.h"

#include "plugin/host/item_probe.h"
#include "plugin/render/paint_item.h"

void OnPaint(HWND window) {
    PaintItem(window);
    NotePaint();
}
