// The About page: pictures and notices from the template, and the version.
#include "plugin/settings/about_page.h"

#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/options_page.h"

namespace {

// Room for the version line. With the one-blank suffix the text is "Version 3.3 ", which is 12
// characters plus its terminator.
constexpr int kVersionCapacity = 64;

}  // namespace

// On creation it records the page index from lParam and writes the version text. Page
// notifications go to the shared handler under the About title.
INT_PTR AboutPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        RememberPageIndex(page, lParam);
        WCHAR version[kVersionCapacity];
        _snwprintf(version, kVersionCapacity, u"Version %s.%s%s", u"3", u"3", LoadText(IDS_VERSION_SUFFIX));
        SetWindowTextW(GetDlgItem(page, IDC_ABOUT_VERSION), version);
        return TRUE;
    }
    case WM_NOTIFY: return HandlePageNotify(page, lParam, IDS_TITLE_ABOUT);
    default: return FALSE;
    }
}
