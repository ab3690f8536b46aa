#include "today/options_open.h"

#include "platform/dialog.h"
#include "platform/window.h"

namespace {

constexpr WORD kOptionsTemplate = 500;

using OptionsProc = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// The export returns BOOL, a dialog procedure a pointer-sized value: the call
// goes through the export's own type. One options dialog is open at a time.
OptionsProc openProc = nullptr;

INT_PTR OptionsThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return openProc ? openProc(dialog, message, wParam, lParam) : FALSE;
}

}  // namespace

bool OpenItemOptions(const ItemModule& module, HWND parent) {
    if (!module.optionsDialogProc || openProc) return false;
    openProc = reinterpret_cast<OptionsProc>(module.optionsDialogProc);
    HWND dialog = CreateDialogParamW(reinterpret_cast<HINSTANCE>(module.module), MAKEINTRESOURCEW(kOptionsTemplate),
                                     parent, &OptionsThunk, 0);
    const bool made = dialog != nullptr || GetLastError() != static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND);
    // A dialog that outlived its initialisation is the item's to close.
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
    openProc = nullptr;
    if (parent && IsWindow(parent)) InvalidateRect(parent, nullptr, TRUE);
    return made;
}

bool ItemOptionsOpen() { return openProc != nullptr; }
