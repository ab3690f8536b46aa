/*
 * Checks the structure's size and registers the date picker class when ICC_DATE_CLASSES is
 * requested.
 */
#include "platform/date_picker.h"

#include "controls/date_picker_window.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    if ((init->dwICC & ICC_DATE_CLASSES) && !RegisterDatePickerClass()) return FALSE;
    return TRUE;
}
