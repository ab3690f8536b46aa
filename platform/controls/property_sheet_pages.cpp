/*
 * Keeps property sheet pages in a process-wide handle table. CreatePropertySheetPageW checks a
 * record and stores a copy, and the table's value becomes the handle. ResolvePropertySheetPage
 * hands back a copy of the stored record. DestroyPropertySheetPage removes the entry, so later
 * resolves of that handle give nothing.
 */
#include "controls/property_sheet_pages.h"

#include <cstdint>
#include <memory>

#include "kernel/handle_table.h"
#include "platform/kernel.h"

namespace controls {
namespace {

daybrite::HandleTable<PROPSHEETPAGEW>& Pages() {
    static auto* table = new daybrite::HandleTable<PROPSHEETPAGEW>;
    return *table;
}

std::uintptr_t ValueOf(HPROPSHEETPAGE page) { return reinterpret_cast<std::uintptr_t>(page); }

}  // namespace

std::optional<PROPSHEETPAGEW> ResolvePropertySheetPage(HPROPSHEETPAGE page) {
    std::shared_ptr<PROPSHEETPAGEW> record = Pages().Resolve(ValueOf(page));
    if (!record) return std::nullopt;
    return *record;
}

}  // namespace controls

HPROPSHEETPAGE CreatePropertySheetPageW(const PROPSHEETPAGEW* page) {
    // dwSize must match exactly; a dialog procedure and a template are both required.
    if (!page || page->dwSize != sizeof(PROPSHEETPAGEW) || !page->pfnDlgProc || !page->pszTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The caller's structure is copied into the table; a zero value from Insert is treated as
    // failure.
    const std::uintptr_t value = controls::Pages().Insert(std::make_shared<PROPSHEETPAGEW>(*page));
    if (!value) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HPROPSHEETPAGE>(value);
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    if (!controls::Pages().Remove(controls::ValueOf(page))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
