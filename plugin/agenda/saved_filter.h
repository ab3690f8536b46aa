// The category filter kept in the registry as "Filter": saved when the
// window goes, restored when the table is gathered.
#pragma once

#include "plugin/agenda/category_filter.h"

// Selects the entries named by the saved "Filter" value and sets
// filterActive; the filter stays off when the value cannot be read.
void RestoreCategoryFilter();

// Saves the selection (or deletes "Filter") and empties the table.
void SaveCategoryFilter();
