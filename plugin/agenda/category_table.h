// The category table behind category_filter.h, shared by its units: the
// gathering and lookups (category_table.cpp), the saved filter
// (saved_filter.cpp) and the menu (category_menu.cpp). Window thread only.
#pragma once

#include "plugin/agenda/category_filter.h"

struct CategoryEntry {
    WCHAR name[kCategoryNameCapacity];
    DWORD nameLength;
    DWORD selected;
    DWORD hasImage;
    DWORD imageIndex;
};

struct CategoryTable {
    CategoryEntry entries[MaxCategories];
    int count;
    bool filterActive;
};

CategoryTable& Categories();

// filterActive from the entries' selection.
void UpdateFilterActive();
