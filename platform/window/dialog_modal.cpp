// DialogBoxParamW and EndDialog: the modal loop of a dialog. Like an open
// menu's loop it runs the thread's messages itself and, when there are none,
// lets the host's idle callback feed input.
#include "controls/menu_host_state.h"
#include "platform/dialog.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "window/dialog_state.h"
#include "window/modal_filter.h"

namespace {

// Installs IsDialogMessageW as the modal filter, so the dialog's controls get Tab, Enter and
// Escape handling while the loop runs; the void pointer carries the dialog handle.
bool FilterDialogKeys(MSG& message, void* dialog) { return IsDialogMessageW(static_cast<HWND>(dialog), &message); }

void RunModalLoop(HWND dialog) {
    wm::ModalFilterScope keys(&FilterDialogKeys, dialog);
    for (;;) {
        // The state is looked up on every turn: the loop ends once EndDialog sets ended or once
        // the window is gone and StateOf finds nothing.
        dialogs::DialogState* state = dialogs::StateOf(dialog);
        if (!state || state->ended) return;
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Posting WM_QUIT again lets the thread's outer loop still see it after this
                // dialog closes.
                PostQuitMessage(static_cast<int>(message.wParam));  // left for the thread's own loop
                EndDialog(dialog, IDCANCEL);
                return;
            }
            wm::RunMessage(message);
            continue;
        }
        // When the queue is empty, an installed menu idle hook feeds input instead of a blocking
        // wait; a false return cancels the dialog.
        const controls::MenuIdleHook hook = controls::CurrentMenuIdleHook();
        if (hook.callback) {
            if (!hook.callback(hook.context)) EndDialog(dialog, IDCANCEL);
            continue;
        }
        WaitForQueueWork(INFINITE);
    }
}

}  // namespace

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
    const DialogTemplate* dialogTemplate =
        IS_INTRESOURCE(templateName) ? FindDialogTemplate(instance, static_cast<WORD>(reinterpret_cast<UINT_PTR>(templateName)))
                                     : nullptr;
    if (!dialogTemplate) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    // The owner is disabled for the dialog's life, and it is re-enabled only if it was enabled
    // before and still exists.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    // WS_CHILD is cleared, so a modal dialog is top-level even when its template marks it as a
    // child.
    HWND dialog = dialogs::CreateDialogFromTemplate(instance, *dialogTemplate, owner, procedure, param, WS_CHILD);
    if (dialog) ShowWindow(dialog, SW_SHOW);
    INT_PTR result = -1;
    if (dialog) {
        RunModalLoop(dialog);
        if (const dialogs::DialogState* state = dialogs::StateOf(dialog)) result = state->result;
        DestroyWindow(dialog);
    }
    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    dialogs::DialogState* state = dialogs::StateOf(dialog);
    if (!state) return FALSE;
    state->ended = true;
    state->result = result;
    // This only marks the dialog and hides it; the modal loop sees ended on its next turn, and
    // DialogBoxParamW then destroys the window.
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
