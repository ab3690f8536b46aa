// The data behind an HMENU: its entries in order. Handles are index +
// generation in a table of their own, guarded by one mutex, so menus may be
// built on any thread and a destroyed menu's handle resolves to nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/menu.h"

namespace controls {

struct MenuEntry {
    UINT flags = 0;  // MF_SEPARATOR, MF_CHECKED, MF_GRAYED / MF_DISABLED
    UINT_PTR id = 0;
    std::u16string text;

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsChecked() const { return (flags & MF_CHECKED) != 0; }
    bool IsEnabled() const { return !IsSeparator() && (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
};

// A copy of the menu's entries; nullopt for a bad handle.
std::optional<std::vector<MenuEntry>> SnapshotMenu(HMENU menu);

}  // namespace controls
