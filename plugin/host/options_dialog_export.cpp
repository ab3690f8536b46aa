/*
 * Runs the host's options dialog. On initialisation it sizes itself full screen, shows itself,
 * runs the options sheet and then destroys itself. Its destruction posts WM_AGENDA_OPTIONSDONE to
 * the plug-in window.
 */
#include "plugin/host/options_dialog_export.h"

#include "platform/dialog.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/settings/options_sheet.h"

namespace {

// Done button, full-screen size, input panel lowered.
constexpr DWORD kFullScreenDialogFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;

BOOL OnInitDialog(HWND dialog) {
    if (!IsWindow(dialog)) return FALSE;  // no dialog to hold the sheet
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = kFullScreenDialogFlags;
    SHInitDialog(&info);
    ShowWindow(dialog, SW_SHOW);
    // The dialog is destroyed only after RunOptionsSheet returns.
    RunOptionsSheet(dialog);
    DestroyWindow(dialog);
    return TRUE;
}

}  // namespace

BOOL CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND:
        // Only OK and Cancel end the dialog; any other command returns FALSE so default handling
        // applies.
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
        EndDialog(dialog, 1);
        return TRUE;
    case WM_CLOSE: EndDialog(dialog, 1); return TRUE;
    case WM_DESTROY:
        // A posted message is handled by the plug-in window after this handler returns, not during
        // the dialog's destruction.
        PostMessageW(pluginState.pluginWindow, WM_AGENDA_OPTIONSDONE, 0, 0);
        return FALSE;
    default: return FALSE;
    }
}
