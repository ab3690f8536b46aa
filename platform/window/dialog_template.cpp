// Templates from module descriptors, and dialog units.
#include "kernel/modules.h"
#include "platform/dialog.h"
#include "platform/kernel.h"
#include "window/dialog_state.h"

// The first descriptor entry with a matching id wins; a module with no descriptor or no match
// yields null.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, WORD id) {
    const ModuleDescriptor* descriptor = daybrite::FindModuleDescriptor(instance);
    if (!descriptor) return nullptr;
    for (UINT i = 0; i < descriptor->dialogCount; ++i)
        if (descriptor->dialogs[i].id == id) return static_cast<const DialogTemplate*>(descriptor->dialogs[i].data);
    return nullptr;
}

// Converts each edge in place with the dialog's base units. For example, with alphabetWidth 312
// and baseY 13, left 160 becomes 160*312/208 = 240 and top 16 becomes 16*13/8 = 26.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    const dialogs::DialogState* state = dialogs::StateOf(dialog);
    if (!state || !rect) return FALSE;
    rect->left = state->UnitsToPixelsX(rect->left);
    rect->right = state->UnitsToPixelsX(rect->right);
    rect->top = state->UnitsToPixelsY(rect->top);
    rect->bottom = state->UnitsToPixelsY(rect->bottom);
    return TRUE;
}
