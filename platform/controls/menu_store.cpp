// The menu handle table and the calls that build and change menus.
#include "controls/menu_store.h"

#include <cstdint>
#include <mutex>

#include "platform/kernel.h"

namespace controls {
namespace {

// A handle keeps slot index + 1 in its low 20 bits and the generation above them: slot 0,
// generation 1 gives (1 << 20) | 1.
constexpr int kIndexBits = 20;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;

// The generation starts at 1 and grows on each DestroyMenu, so a handle to an earlier occupant of
// a reused slot stops resolving.
struct MenuSlot {
    std::uint32_t generation = 1;
    bool live = false;
    std::vector<MenuEntry> entries;
};

struct MenuTable {
    std::mutex mutex;
    std::vector<MenuSlot> slots;
};

MenuTable& Table() {
    static auto* table = new MenuTable;
    return *table;
}

// Adding 1 to the index keeps every handle non-zero, so a null HMENU never resolves.
HMENU Encode(size_t index, std::uint32_t generation) {
    return reinterpret_cast<HMENU>((static_cast<std::uintptr_t>(generation) << kIndexBits) | (index + 1));
}

// The live slot a handle names, or null (mutex held).
MenuSlot* Resolve(MenuTable& table, HMENU menu) {
    const auto value = reinterpret_cast<std::uintptr_t>(menu);
    const std::uintptr_t index = value & kIndexMask;
    // Index 0 covers the null handle; the upper check rejects handles past the table.
    if (index == 0 || index > table.slots.size()) return nullptr;
    MenuSlot& slot = table.slots[index - 1];
    // All bits above the index must equal the generation, so stray high bits also fail.
    if (!slot.live || slot.generation != (value >> kIndexBits)) return nullptr;
    return &slot;
}

// The entry named by command id or position; null when there is none.
MenuEntry* FindEntry(MenuSlot& slot, UINT item, UINT flags) {
    // By position, separators count; by command id they are skipped and the first entry with that
    // id wins.
    if (flags & MF_BYPOSITION) return item < slot.entries.size() ? &slot.entries[item] : nullptr;
    for (MenuEntry& entry : slot.entries)
        if (!entry.IsSeparator() && entry.id == item) return &entry;
    return nullptr;
}

// Replaces the entry's `mask` bits by `bits`; returns the previous bits or -1.
DWORD ChangeEntryFlags(HMENU menu, UINT item, UINT flags, UINT mask, UINT bits) {
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    MenuSlot* slot = Resolve(table, menu);
    MenuEntry* entry = slot ? FindEntry(*slot, item, flags) : nullptr;
    // A bad handle and a missing entry both give 0xFFFFFFFF.
    if (!entry) return static_cast<DWORD>(-1);
    // The old bits are read before the write, so the caller learns the state it replaced.
    const DWORD previous = entry->flags & mask;
    entry->flags = (entry->flags & ~mask) | bits;
    return previous;
}

}  // namespace

std::optional<std::vector<MenuEntry>> SnapshotMenu(HMENU menu) {
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    MenuSlot* slot = Resolve(table, menu);
    if (!slot) return std::nullopt;
    return slot->entries;
}

}  // namespace controls

using namespace controls;

HMENU CreatePopupMenu() {
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    // The first dead slot is reused with the generation DestroyMenu already raised, so its new
    // handle differs from the old one.
    for (size_t i = 0; i < table.slots.size(); ++i) {
        MenuSlot& slot = table.slots[i];
        if (slot.live) continue;
        slot.live = true;
        return Encode(i, slot.generation);
    }
    // index + 1 must fit in the 20 index bits, so at most kIndexMask (1048575) slots exist.
    if (table.slots.size() >= kIndexMask) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    table.slots.push_back(MenuSlot{1, true, {}});
    return Encode(table.slots.size() - 1, 1);
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
    MenuEntry entry;
    // Only these four flag bits are kept; a separator keeps id 0 and empty text, and may be given
    // null text.
    entry.flags = flags & (MF_SEPARATOR | MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if (!entry.IsSeparator()) {
        if (!text) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        entry.id = id;
        entry.text = text;
    }
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    MenuSlot* slot = Resolve(table, menu);
    if (!slot) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    slot->entries.push_back(std::move(entry));
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    // flags both picks the lookup (MF_BYPOSITION) and gives the new checked state; the result is
    // the old MF_CHECKED bit or 0xFFFFFFFF.
    return ChangeEntryFlags(menu, item, flags, MF_CHECKED, flags & MF_CHECKED);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    // The result is the old grey/disabled bits, or -1 when the entry or handle is bad.
    return static_cast<BOOL>(
        ChangeEntryFlags(menu, item, flags, MF_GRAYED | MF_DISABLED, flags & (MF_GRAYED | MF_DISABLED)));
}

int GetMenuItemCount(HMENU menu) {
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    MenuSlot* slot = Resolve(table, menu);
    return slot ? static_cast<int>(slot->entries.size()) : -1;
}

BOOL DestroyMenu(HMENU menu) {
    MenuTable& table = Table();
    std::lock_guard lock(table.mutex);
    MenuSlot* slot = Resolve(table, menu);
    if (!slot) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    slot->live = false;
    // The slot stays in the table for reuse; only its entries' memory is released.
    slot->entries.clear();
    slot->entries.shrink_to_fit();
    ++slot->generation;
    return TRUE;
}
