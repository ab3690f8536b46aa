#include "plugin/host/options_dialog_export.h"

// FIXME: the options sheet is not built yet; the host's options dialog shows
// only its template and nothing is handled.
BOOL CustomItemOptionsDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
