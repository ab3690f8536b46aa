/*
 * Builds and runs the modal options property sheet. RunOptionsSheet creates one page per kPages
 * entry and passes its position as the page record's lParam, which RememberPageIndex keeps. It
 * loads the working copy and opens on the page StartPage picks. When PropertySheetW returns, it
 * destroys the page handles and saves the working copy. OptionsSheetCallback gives the sheet an
 * empty menu bar and navigation text once it exists, and answers the version and title queries.
 */
#include "plugin/settings/options_sheet.h"

#include <iterator>

#include "platform/kernel.h"
#include "platform/property_sheet.h"
#include "platform/shell.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/load_text.h"
#include "plugin/settings/about_page.h"
#include "plugin/settings/appointments_page.h"
#include "plugin/settings/colors_page.h"
#include "plugin/settings/content_page.h"
#include "plugin/settings/icons_page.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/more_page.h"
#include "plugin/settings/settings_store.h"
#include "plugin/settings/time_status_page.h"
#include "plugin/settings/view_page.h"

namespace {

constexpr int kSheetVersion = 0x20C;
constexpr WCHAR kSheetName[] = u"Daybrite";

// Pairs a page's dialog template with the procedure that runs it.
struct OptionsPage {
    WORD templateId;
    DLGPROC procedure;
};

// In sheet order; a page's index is its place here.
constexpr OptionsPage kPages[kOptionsPageCount] = {
    {IDD_PAGE_CONTENT, &ContentPageProc},         {IDD_PAGE_ICONS, &IconsPageProc},
    {IDD_PAGE_COLORS, &ColorsPageProc},           {IDD_PAGE_APPOINTMENTS, &AppointmentsPageProc},
    {IDD_PAGE_VIEW, &ViewPageProc},               {IDD_PAGE_TIME_STATUS, &TimeStatusPageProc},
    {IDD_PAGE_MORE, &MorePageProc},               {IDD_PAGE_ABOUT, &AboutPageProc},
};

void GiveEmptyMenuBar(HWND sheet) {
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = sheet;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&bar);
}

UINT StartPage(DWORD lastPage) {
    // For example, 0xFFFFFFFF becomes -1 and 8 is past the last page, so both open page 0, while 5
    // opens page 5.
    const auto page = static_cast<int>(lastPage);  // signed: a huge value is negative
    return page >= 0 && page < kOptionsPageCount ? static_cast<UINT>(page) : 0;
}

}  // namespace

int OptionsSheetCallback(HWND sheet, UINT message, LPARAM lParam) {
    switch (message) {
    case PSCB_INITIALIZED:
        GiveEmptyMenuBar(sheet);
        SHSetNavBarText(sheet, kSheetName);
        return 0;
    case PSCB_GETVERSION: return kSheetVersion;
    case PSCB_GETTITLE:
        // lstrcpynW stops at kSheetTitleCapacity characters and terminates the copy. A null buffer
        // is skipped.
        if (lParam) lstrcpynW(reinterpret_cast<LPWSTR>(lParam), kSheetName, kSheetTitleCapacity);
        return 0;
    default: return 0;
    }
}

void RunOptionsSheet(HWND parent) {
    // Zero-initialised so that a page whose creation fails stays null and is skipped at cleanup.
    HPROPSHEETPAGE pages[kOptionsPageCount] = {};
    for (int i = 0; i < kOptionsPageCount; ++i) {
        PROPSHEETPAGEW page{};
        page.dwSize = sizeof page;
        page.hInstance = ResourceInstance();
        page.pszTemplate = MAKEINTRESOURCEW(kPages[i].templateId);
        page.pfnDlgProc = kPages[i].procedure;
        // This is the index that RememberPageIndex stores and HandlePageNotify records as
        // lastOptionsPage.
        page.lParam = i;
        pages[i] = CreatePropertySheetPageW(&page);
    }
    Settings& working = OptionsWorkingCopy();
    // Loading must come before the sheet runs, so each page's init reads fresh values and
    // StartPage sees the saved last page.
    LoadSettings(&working);

    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_USECALLBACK | PSH_MAXIMIZE;
    header.hwndParent = parent;
    header.hInstance = ResourceInstance();
    header.nPages = kOptionsPageCount;
    header.nStartPage = StartPage(working.lastOptionsPage);
    header.phpage = pages;
    header.pfnCallback = &OptionsSheetCallback;
    PropertySheetW(&header);

    for (HPROPSHEETPAGE page : pages)
        if (page) DestroyPropertySheetPage(page);
    // The save runs whatever way the sheet closed. It includes the lastOptionsPage that the pages
    // recorded.
    SaveSettings(&working);
}
