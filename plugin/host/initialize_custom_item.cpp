// InitializeCustomItem: the Today host's call that creates (or adopts) the
// plug-in window, and the small queries about the host it relies on.
#include "plugin/host/initialize_custom_item.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/agenda/saved_filter.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/core/plugin_state.h"
#include "plugin/settings/settings_store.h"
#include "plugin/host/initialise_window.h"
#include "plugin/host/window_proc.h"

namespace {

void RegisterPluginClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &PluginWindowProc;
    windowClass.hInstance = pluginState.moduleInstance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kPluginClassName;
    if (RegisterClassW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        pluginState.classRegistered = true;
    }
}

// Only a live window of our own class can be taken over: any other window
// would get our timers without our window procedure to receive them.
bool IsAdoptable(HWND window) {
    if (!window || !IsWindow(window)) return false;
    WCHAR className[64];
    return GetClassNameW(window, className, 64) > 0 && _wcsicmp(className, kPluginClassName) == 0;
}

}  // namespace

HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent) {
    if (!item || !item->fEnabled) return nullptr;

    pluginState.loaderDelay = GetLoaderDelay();
    pluginState.todayWindow = FindWindowW(kTodayWindowClass, kTodayWindowTitle);
    pluginState.itemsChangedDeferrals = 0;
    pluginState.contactsChangedDeferrals = 0;
    if (pluginState.initialised) {
        // The table is gathered again from the saved value: save the live
        // selection first, or a choice made since the last save is lost.
        SaveCategoryFilter();
        ReleasePluginResources();
        pluginState.initialised = false;
    }
    pluginState.refreshQueryCount = 0;
    SelectToday();
    pluginState.initialised = true;

    if (IsAdoptable(item->hwndCustom)) {
        // The release above left the window without fonts, loader or images.
        pluginState.pluginWindow = item->hwndCustom;
        InitialiseWindow(pluginState.pluginWindow);
        return pluginState.pluginWindow;
    }

    if (!pluginState.classRegistered) RegisterPluginClass();
    HWND window = CreateWindowExW(0, kPluginClassName, kPluginWindowTitle, WS_CHILD | WS_VISIBLE, 0, 0,
                                  GetScreenWidth(), kInitialItemHeight, parent, nullptr,
                                  pluginState.moduleInstance, nullptr);
    pluginState.pluginWindow = window;
    if (!window) {
        // Nothing was set up, so a later call must not tear anything down.
        pluginState.initialised = false;
        return nullptr;
    }
    InitialiseWindow(window);
    return window;
}

bool HostHasScrollBar() {
    HWND parent = GetParent(pluginState.pluginWindow);
    return parent && (GetWindowLongW(parent, GWL_STYLE) & WS_VSCROLL) != 0;
}

int GetScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
