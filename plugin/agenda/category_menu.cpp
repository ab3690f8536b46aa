// The category button's menu: "All Categories" and one entry per category,
// each toggling its category, so several can be selected at once.
#include "plugin/agenda/category_menu.h"

#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/agenda/category_table.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"
#include "plugin/agenda/build_agenda.h"

namespace {

// A text entry with its check mark set or cleared.
UINT CheckedIf(bool checked) { return MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED); }

}  // namespace

void ShowCategoryMenu(HWND owner, POINT anchor) {
    const CategoryTable& table = Categories();
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    // Checked exactly when no filter is active.
    AppendMenuW(menu, CheckedIf(!table.filterActive), kAllCategoriesCommand, LoadText(IDS_ALL_CATEGORIES));
    if (table.count > 0) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        for (int i = 0; i < table.count; ++i) {
            const CategoryEntry& entry = table.entries[i];
            // Entry i gets command 7001 + i; the third entry (i = 2) is 7003, which
            // OnCategoryCommand maps back to index 2.
            AppendMenuW(menu, CheckedIf(entry.selected != 0), kFirstCategoryCommand + i, entry.name);
        }
        // Shown only when categories exist. Without TPM_RETURNCMD the choice reaches the owner as
        // WM_COMMAND, so the menu can be destroyed right after.
        TrackPopupMenuEx(menu, TPM_RIGHTALIGN, anchor.x, anchor.y, owner, nullptr);
    }
    DestroyMenu(menu);
}

bool OnCategoryCommand(UINT id) {
    const CategoryTable& table = Categories();
    // Ids are checked against the current count; an unknown id returns false and nothing is
    // rebuilt.
    if (id >= kFirstCategoryCommand && id < kFirstCategoryCommand + static_cast<UINT>(table.count))
        ToggleCategory(static_cast<int>(id - kFirstCategoryCommand));
    else if (id == kAllCategoriesCommand)
        ClearCategoryFilter();
    else
        return false;

    // BuildAgenda needs StoreLock held; the agenda is rebuilt whole so the new filter takes
    // effect.
    EnterCriticalSection(StoreLock());
    BuildAgenda(&agendaList);
    LeaveCriticalSection(StoreLock());
    return true;
}
