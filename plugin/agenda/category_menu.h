// The category button's menu: "All Categories" and one entry per category,
// each toggling its category, so several can be selected at once.
#pragma once

#include "platform/types.h"

// The menu of the category button, owned by `owner`, its top-right corner at
// `anchor` (screen coordinates). Nothing shows while there are no categories.
void ShowCategoryMenu(HWND owner, POINT anchor);

// Handles 7000 (all categories) and 7001.. (one category), rebuilding the
// agenda under StoreLock; returns false for any other id. The caller repaints.
bool OnCategoryCommand(UINT id);
