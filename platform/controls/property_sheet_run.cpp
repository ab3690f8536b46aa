// PropertySheetW: resolves the pages, makes the sheet window, runs it
// modally, and tells hosts where it is.
#include <mutex>
#include <vector>

#include "controls/menu_host_state.h"
#include "controls/property_sheet_pages.h"
#include "controls/property_sheet_window.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/property_sheet.h"
#include "platform/property_sheet_host.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "window/modal_filter.h"

namespace controls {
namespace {

// Snapshot of the running sheet for host queries from any thread. current is -1 and count 0 while
// no sheet is published.
struct SheetHostView {
    std::mutex mutex;
    HWND sheet = nullptr;
    int current = -1;
    int count = 0;
    std::vector<RECT> tabRects;
    bool pageScrolls = false;
};

SheetHostView& HostView() {
    static auto* view = new SheetHostView;
    return *view;
}

// A title under PSP_USETITLE wins. Otherwise pszTemplate is taken as a numeric template id (its
// low word) and the template's caption is used. With neither, the caption is empty.
std::u16string TabCaption(const PROPSHEETPAGEW& record) {
    if ((record.dwFlags & PSP_USETITLE) && record.pszTitle) return record.pszTitle;
    const DialogTemplate* dialogTemplate =
        FindDialogTemplate(record.hInstance, static_cast<WORD>(reinterpret_cast<UINT_PTR>(record.pszTemplate)));
    return dialogTemplate && dialogTemplate->caption ? dialogTemplate->caption : u"";
}

// All or nothing: one handle that does not resolve, such as a destroyed page, fails the whole
// sheet. Pages are appended in phpage order, so a page's index is its position in the header.
bool ResolvePages(const PROPSHEETHEADERW& header, SheetState& state) {
    if (!header.phpage || header.nPages == 0) return false;
    for (UINT i = 0; i < header.nPages; ++i) {
        std::optional<PROPSHEETPAGEW> record = ResolvePropertySheetPage(header.phpage[i]);
        if (!record) return false;
        state.pages.push_back(SheetPage{*record, TabCaption(*record), nullptr, {}});
    }
    return true;
}

// Every message is offered to IsDialogMessageW for the sheet first, so dialog keys such as Tab and
// Enter are handled as in a dialog.
bool FilterSheetKeys(MSG& message, void* sheet) { return IsDialogMessageW(static_cast<HWND>(sheet), &message); }

// Each pass stops if the sheet window has gone, then runs one queued message. When the queue is
// empty, it asks the menu idle callback, whose FALSE ends the loop without setting ended. With no
// callback, it blocks until work arrives.
void RunSheetLoop(HWND sheet, SheetState& state) {
    wm::ModalFilterScope keys(&FilterSheetKeys, sheet);
    while (!state.ended) {
        if (!IsWindow(sheet)) return;
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Reposted so the thread's own loop also sees the quit and stops.
                PostQuitMessage(static_cast<int>(message.wParam));  // left for the thread's own loop
                return;
            }
            wm::RunMessage(message);
            continue;
        }
        const MenuIdleHook hook = CurrentMenuIdleHook();
        if (hook.callback) {
            if (!hook.callback(hook.context)) return;
            continue;
        }
        WaitForQueueWork(INFINITE);
    }
}

// The callback is asked in this order: version, then title into a zeroed buffer, then initialized.
// A non-empty title replaces the window text. All of this runs before the sheet is shown.
void AnnounceToCallback(const PROPSHEETHEADERW& header, HWND sheet) {
    if (!(header.dwFlags & PSH_USECALLBACK) || !header.pfnCallback) return;
    header.pfnCallback(sheet, PSCB_GETVERSION, 0);
    WCHAR title[kSheetTitleCapacity] = {};
    header.pfnCallback(sheet, PSCB_GETTITLE, reinterpret_cast<LPARAM>(title));
    if (title[0]) SetWindowTextW(sheet, title);
    header.pfnCallback(sheet, PSCB_INITIALIZED, 0);
}

}  // namespace

// Copies the tab rectangles under the lock so readers never see a half-updated vector. A null
// state publishes the empty view.
void PublishOpenSheet(HWND sheet, const SheetState* state) {
    SheetHostView& view = HostView();
    std::lock_guard lock(view.mutex);
    view.sheet = sheet;
    view.current = state ? state->current : -1;
    view.count = state ? static_cast<int>(state->pages.size()) : 0;
    view.tabRects = state ? state->tabRects : std::vector<RECT>{};
    view.pageScrolls = state && CurrentPageScroll(*state);
}

}  // namespace controls

using namespace controls;

INT_PTR PropertySheetW(const PROPSHEETHEADERW* header) {
    SheetState state;
    if (!header || header->dwSize != sizeof(PROPSHEETHEADERW) || !ResolvePages(*header, state)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HWND parent = header->hwndParent;
    // The parent is disabled only if it was enabled. That way a sheet over an already-disabled
    // parent does not re-enable it at the end.
    const bool parentWasEnabled = parent && IsWindowEnabled(parent);
    HWND sheet = CreateSheetWindow(*header, &state);
    if (!sheet) return -1;
    AnnounceToCallback(*header, sheet);
    ShowWindow(sheet, SW_SHOW);
    if (parentWasEnabled) EnableWindow(parent, FALSE);
    // An out-of-range start page falls back to 0, and so does a start page that fails to show.
    const int start = header->nStartPage < header->nPages ? static_cast<int>(header->nStartPage) : 0;
    if (!ShowSheetPage(sheet, start)) ShowSheetPage(sheet, 0);
    PublishOpenSheet(sheet, &state);
    RunSheetLoop(sheet, state);

    // The view is unpublished first. The fonts are deleted only after the window that used them is
    // destroyed.
    PublishOpenSheet(nullptr, nullptr);
    if (parentWasEnabled && IsWindow(parent)) EnableWindow(parent, TRUE);
    if (IsWindow(sheet)) DestroyWindow(sheet);  // pages and the title with it
    if (state.titleFont) DeleteObject(state.titleFont);
    if (state.tabFont) DeleteObject(state.tabFont);
    RequestScreenPresent();
    // Only a sheet that set ended returns its result. Leaving through the idle callback, WM_QUIT
    // or a destroyed window returns 0.
    return state.ended ? state.result : 0;
}

HWND GetOpenPropertySheet() {
    SheetHostView& view = HostView();
    std::lock_guard lock(view.mutex);
    return view.sheet;
}

// The index is checked against the published page count before tabRects is read.
BOOL GetPropertySheetTabRect(int index, RECT* rect) {
    SheetHostView& view = HostView();
    std::lock_guard lock(view.mutex);
    if (!view.sheet || !rect || index < 0 || index >= view.count) return FALSE;
    *rect = view.tabRects[static_cast<size_t>(index)];
    return TRUE;
}

BOOL GetPropertySheetOkRect(RECT* rect) {
    SheetHostView& view = HostView();
    std::lock_guard lock(view.mutex);
    if (!view.sheet || !rect) return FALSE;
    *rect = SheetOkRect();
    return TRUE;
}

BOOL GetPropertySheetScrollStrip(RECT* rect) {
    SheetHostView& view = HostView();
    std::lock_guard lock(view.mutex);
    if (!view.sheet || !rect || !view.pageScrolls) return FALSE;
    *rect = SheetScrollStripRect();
    return TRUE;
}

int GetPropertySheetCurrentIndex() {
    SheetHostView& view = HostView();
    std::lock_guard lock(view.mutex);
    return view.sheet ? view.current : -1;
}

int GetPropertySheetPageCount() {
    SheetHostView& view = HostView();
    std::lock_guard lock(view.mutex);
    return view.sheet ? view.count : 0;
}
