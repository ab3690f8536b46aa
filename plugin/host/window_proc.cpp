// The plug-in window procedure: hands each message to its handler. Unless a
// message answers on its own, default processing follows, as the platform's
// own windows expect (it validates after WM_PAINT).
#include "plugin/host/window_proc.h"

#include "platform/cedb.h"
#include "platform/kernel.h"
#include "platform/today.h"
#include "platform/window.h"
#include "plugin/core/plugin_state.h"
#include "plugin/host/window_commands.h"
#include "plugin/host/window_keys.h"
#include "plugin/core/window_messages.h"
#include "plugin/input/drag_drop.h"
#include "plugin/input/tap_handling.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/host/window_teardown.h"
#include "plugin/host/window_paint.h"
#include "plugin/host/window_timers.h"
#include "plugin/host/db_notification.h"
#include "plugin/host/refresh_query.h"
#include "plugin/host/window_loads.h"

namespace {

// Pen positions are the two unsigned 16-bit halves of lParam.
int PenX(LPARAM lParam) { return LOWORD(static_cast<WPARAM>(lParam)); }
int PenY(LPARAM lParam) { return HIWORD(static_cast<WPARAM>(lParam)); }

}  // namespace

LRESULT PluginWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate();
        break;
    case WM_DESTROY:
        return OnDestroy(window);
    case WM_PAINT:
        OnPaint(window);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        break;
    case WM_TIMER:
        OnTimer(window, wParam);
        break;
    case WM_MOUSEMOVE:
        OnPenMove(window, PenX(lParam), PenY(lParam));
        break;
    case WM_LBUTTONDOWN:
        SetCapture(window);
        OnPenDown(window, PenX(lParam), PenY(lParam));
        break;
    case WM_LBUTTONUP:
        OnPenUp(window, PenX(lParam), PenY(lParam));
        ReleaseCapture();
        break;
    // Keys and the wheel: a desktop's addition, answered here when used.
    case WM_KEYDOWN:
        if (OnKeyDown(window, wParam)) return 0;
        break;
    case WM_MOUSEWHEEL:
        OnMouseWheel(window, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_DBNOTIFICATION:
        OnDatabaseNotification(window, lParam);
        break;
    case WM_TODAYCUSTOM_CLEARCACHE:
        return 0;
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE:
        return OnRefreshQuery(window, reinterpret_cast<TODAYLISTITEM*>(wParam));
    case WM_AGENDA_DATAREADY:
        OnDataReady(window);
        break;
    case WM_AGENDA_RELOAD:
        OnReload(window);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void OnCreate() {
    // It lives as long as the process; a later window keeps the first handle.
    if (!pluginState.loaderSemaphore) {
        pluginState.loaderSemaphore = CreateSemaphoreW(nullptr, 1, 1, LoaderSemaphoreName);
    }
}

bool TodayInFront() { return GetForegroundWindow() == pluginState.todayWindow; }
