#include "plugin/host/item_probe.h"
#include "plugin/host/window_handlers.h"
#include "plugin/render/paint_item.h"

void OnPaint(HWND window) {
    PaintItem(window);
    NotePaint();
}
