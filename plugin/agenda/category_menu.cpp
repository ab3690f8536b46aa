// The category button's menu: "All Categories" and one entry per category,
// each toggling its category, so several can be selected at once.
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/agenda/category_table.h"
#include "plugin/host/plugin_state.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/render/layout.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"

namespace {

UINT CheckedIf(bool checked) { return MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED); }

void InvalidateFilterViews(HWND window) {
    const RECT areas[] = {LinesAreaRect(), HeaderButtonRect(kCategoryButton), DateTextRect()};
    for (const RECT& area : areas) InvalidateRect(window, &area, FALSE);
}

}  // namespace

void ShowCategoryMenu() {
    const CategoryTable& table = Categories();
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuW(menu, CheckedIf(!table.filterActive), kAllCategoriesCommand, LoadText(IDS_ALL_CATEGORIES));
    if (table.count > 0) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        for (int i = 0; i < table.count; ++i) {
            const CategoryEntry& entry = table.entries[i];
            AppendMenuW(menu, CheckedIf(entry.selected != 0), kFirstCategoryCommand + i, entry.name);
        }
        // Below the button, aligned to its right edge.
        HWND window = pluginState.pluginWindow;
        const RECT button = HeaderButtonRect(kCategoryButton);
        POINT anchor{button.right, button.bottom - 1};
        ClientToScreen(window, &anchor);
        TrackPopupMenuEx(menu, TPM_RIGHTALIGN, anchor.x, anchor.y, window, nullptr);
    }
    DestroyMenu(menu);
}

bool OnCategoryCommand(UINT id) {
    const CategoryTable& table = Categories();
    if (id >= kFirstCategoryCommand && id < kFirstCategoryCommand + static_cast<UINT>(table.count))
        ToggleCategory(static_cast<int>(id - kFirstCategoryCommand));
    else if (id == kAllCategoriesCommand)
        ClearCategoryFilter();
    else
        return false;

    HWND window = pluginState.pluginWindow;
    EnterCriticalSection(StoreLock());
    BuildAgenda(&agendaList);
    repaintPending = true;
    InvalidateFilterViews(window);
    LeaveCriticalSection(StoreLock());
    return true;
}
