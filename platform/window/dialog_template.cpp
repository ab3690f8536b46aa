// Templates from module descriptors, and dialog units.
#include "kernel/modules.h"
#include "platform/dialog.h"
#include "platform/kernel.h"
#include "window/dialog_state.h"

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, WORD id) {
    const ModuleDescriptor* descriptor = daybrite::FindModuleDescriptor(instance);
    if (!descriptor) return nullptr;
    for (UINT i = 0; i < descriptor->dialogCount; ++i)
        if (descriptor->dialogs[i].id == id) return static_cast<const DialogTemplate*>(descriptor->dialogs[i].data);
    return nullptr;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    const dialogs::DialogState* state = dialogs::StateOf(dialog);
    if (!state || !rect) return FALSE;
    rect->left = rect->left * state->baseX / 4;
    rect->right = rect->right * state->baseX / 4;
    rect->top = rect->top * state->baseY / 8;
    rect->bottom = rect->bottom * state->baseY / 8;
    return TRUE;
}
