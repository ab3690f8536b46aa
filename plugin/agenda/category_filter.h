// The category filter: the device's categories (up to 256), which of them
// are selected, and the menu that toggles them. An item passes when it
// carries at least one selected category; birthdays are never filtered. The
// selection is saved as "Filter" when the window goes and restored at start.
#pragma once

#include "platform/types.h"

inline constexpr int MaxCategories = 256;
inline constexpr int kCategoryNameCapacity = 64;  // 63 characters and the terminator
inline constexpr UINT kAllCategoriesCommand = 7000;
inline constexpr UINT kFirstCategoryCommand = 7001;

// Gathers the table (names only: the caller loads their images) and restores
// the saved filter.
void LoadCategories();

int CategoryCount();
// Empty text / false for an index outside the table.
LPCWSTR CategoryName(int index);
bool IsCategorySelected(int index);
bool FilterActive();
// The category image of an entry (an index of the category image list):
// kNoCategoryImage when it has none or the index is outside the table.
inline constexpr int kNoCategoryImage = -1;
int CategoryImageIndex(int index);
void SetCategoryImageIndex(int index, int image);
void ToggleCategory(int index);
void ClearCategoryFilter();

// Fills out[10] with the table indexes of the names in `categories`
// (255 = empty); returns how many were found.
int FindCategoryIndexes(LPCWSTR categories, BYTE out[10]);
bool PassesCategoryFilter(const BYTE indexes[10]);
