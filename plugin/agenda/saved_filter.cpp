// The filter's registry form: "Filter", the selected names in table order
// joined by ", ", under the plug-in key; absent when nothing is selected.
#include "plugin/agenda/saved_filter.h"

#include "platform/kernel.h"
#include "platform/registry.h"
#include "plugin/agenda/category_table.h"
#include "plugin/settings/settings_store.h"

namespace {

constexpr WCHAR kFilterValue[] = u"Filter";
constexpr DWORD kMaxFilterBytes = 2048;
constexpr int kMaxFilterLength = 1023;

void SelectEntriesNamed(LPCWSTR name) {
    CategoryTable& table = Categories();
    for (int i = 0; i < table.count; ++i)
        if (wcscmp(table.entries[i].name, name) == 0) table.entries[i].selected = 1;
}

// The selected names joined by ", "; a name that would not fit whole is left
// out rather than cut into a name no category has.
int JoinSelectedNames(WCHAR (&out)[kMaxFilterLength + 1]) {
    const CategoryTable& table = Categories();
    int length = 0;
    out[0] = 0;
    for (int i = 0; i < table.count; ++i) {
        const CategoryEntry& entry = table.entries[i];
        if (!entry.selected) continue;
        const int separator = length > 0 ? 2 : 0;
        if (length + separator + static_cast<int>(entry.nameLength) > kMaxFilterLength) continue;
        if (separator) wcscat(out, u", ");
        wcscat(out, entry.name);
        length += separator + static_cast<int>(entry.nameLength);
    }
    return length;
}

}  // namespace

void RestoreCategoryFilter() {
    CategoryTable& table = Categories();
    table.filterActive = false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
    WCHAR saved[kMaxFilterBytes / sizeof(WCHAR) + 1] = {};
    DWORD size = kMaxFilterBytes;
    const LONG result = RegQueryValueExW(key, kFilterValue, nullptr, nullptr, reinterpret_cast<LPBYTE>(saved), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return;
    saved[size / sizeof(WCHAR)] = 0;

    for (LPWSTR piece = wcstok(saved, u","); piece; piece = wcstok(nullptr, u",")) {
        if (piece[0] == u' ') ++piece;
        WCHAR name[kCategoryNameCapacity];
        lstrcpynW(name, piece, kCategoryNameCapacity);
        SelectEntriesNamed(name);
    }
    UpdateFilterActive();
}

void SaveCategoryFilter() {
    CategoryTable& table = Categories();
    // With no table (never gathered, or already saved) the user cannot have
    // changed the selection: the value of the last session stays as it is.
    if (table.count == 0) {
        table.filterActive = false;
        return;
    }
    HKEY key = nullptr;
    // Created if need be: a device whose settings were never saved has no
    // plug-in key yet, and the selection would be lost.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        table = CategoryTable{};
        return;
    }
    if (table.filterActive) {
        WCHAR joined[kMaxFilterLength + 1];
        const int length = JoinSelectedNames(joined);
        RegSetValueExW(key, kFilterValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(joined),
                       static_cast<DWORD>((length + 1) * sizeof(WCHAR)));
    } else {
        RegDeleteValueW(key, kFilterValue);
    }
    RegCloseKey(key);
    table = CategoryTable{};
}
