// WM_COMMAND: the category menu's entries.
#include "plugin/host/window_commands.h"

#include "platform/window.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/layout.h"
#include "plugin/agenda/category_menu.h"

namespace {

// Everything the filter shows in: the lines, the button's look, the date text.
void InvalidateFilterViews(HWND window) {
    const RECT areas[] = {LinesAreaRect(), HeaderButtonRect(kCategoryButton), DateTextRect()};
    for (const RECT& area : areas) InvalidateRect(window, &area, FALSE);
}

}  // namespace

void OnCommand(HWND window, UINT id) {
    if (!OnCategoryCommand(id)) return;
    repaintPending = true;
    InvalidateFilterViews(window);
}
