// FIXME: the agenda model is not built yet. The list stays empty and the
// category table holds no categories, so every menu command is refused.
#include "plugin/agenda/agenda_list.h"
#include "plugin/agenda/agenda_probe.h"
#include "plugin/agenda/category_filter.h"

AgendaList agendaList;

void InitAgendaList(AgendaList*) {}
void SetAgendaDay(AgendaList* list, const SYSTEMTIME& day, const SYSTEMTIME&, DWORD scrollable) {
    list->day = day;
    list->scrollable = scrollable;
    list->topLine = -1;
    list->built = 0;
}
void ComputeKindOrder(AgendaList*) {}
void BuildAgenda(AgendaList* list) { list->built = 1; }
void FreeAgendaLines(AgendaList*) {}
void ReleaseAgendaList(AgendaList*) {}

void LoadCategories() {}
void SaveCategoryFilter() {}
int CategoryCount() { return 0; }
LPCWSTR CategoryName(int) { return u""; }
bool IsCategorySelected(int) { return false; }
bool FilterActive() { return false; }
void ToggleCategory(int) {}
void ClearCategoryFilter() {}
int FindCategoryIndexes(LPCWSTR, BYTE out[10]) {
    for (int i = 0; i < 10; ++i) out[i] = 255;
    return 0;
}
bool PassesCategoryFilter(const BYTE*) { return false; }
void ShowCategoryMenu() {}
bool OnCategoryCommand(UINT) { return false; }

int CopyAgendaLinesForProbe(TodayAgendaLine*, int) { return 0; }
