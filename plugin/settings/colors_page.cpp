// The Colors page: the day box and item colours, and the schemes.
#include "plugin/settings/colors_page.h"

#include "platform/controls.h"
#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/color_buttons.h"
#include "plugin/settings/color_page_buttons.h"
#include "plugin/settings/color_scheme.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/options_page.h"

namespace {

// Any command other than the schemes button goes to PickButtonColor with its control id. The
// schemes button runs the scheme prompt over the options working copy. It repaints the page
// without erasing only when the prompt returns Loaded, so the owner-drawn samples pick up the
// loaded colours.
void OnCommand(HWND page, WORD id) {
    if (id != IDC_COLORS_SCHEMES) return PickButtonColor(page, id);
    if (RunSchemePrompt(&OptionsWorkingCopy(), page) == SchemePromptResult::Loaded) {
        InvalidateRect(page, nullptr, FALSE);
    }
}

}  // namespace

// Init keeps the page index, then invalidates with erase so every sample is drawn from the working
// copy. Each WM_DRAWITEM paints one sample through DrawColorSample.
INT_PTR ColorsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        RememberPageIndex(page, lParam);
        InvalidateRect(page, nullptr, TRUE);
        return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam)); return TRUE;
    case WM_DRAWITEM: DrawColorSample(page, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_NOTIFY: return HandlePageNotify(page, lParam, IDS_TITLE_COLORS);
    default: return FALSE;
    }
}
