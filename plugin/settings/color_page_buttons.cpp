/*
 * Handles a colour button click: the working-copy field is replaced with the chooser's result, and
 * the button is repainted so DrawColorSample shows the new colour.
 */
#include "plugin/settings/color_page_buttons.h"

#include "platform/window.h"
#include "plugin/settings/color_buttons.h"
#include "plugin/settings/color_picker.h"
#include "plugin/settings/live_settings.h"

void PickButtonColor(HWND page, WORD id) {
    COLORREF* field = ColorFieldOfButton(&OptionsWorkingCopy(), id);
    if (!field) return;
    *field = PickColor(page, *field);
    InvalidateRect(GetDlgItem(page, id), nullptr, TRUE);
}
