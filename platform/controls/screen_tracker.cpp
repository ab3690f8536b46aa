#include "controls/screen_tracker.h"

#include "platform/kernel.h"

namespace controls {

HWND CreateScreenTracker(LPCWSTR className, WNDPROC procedure) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className;
    // A second registration of the class fails and leaves the first in place;
    // the caller's last error is kept either way.
    const DWORD lastError = GetLastError();
    if (!RegisterClassW(&windowClass)) SetLastError(lastError);
    return CreateWindowExW(WS_EX_TOPMOST, className, u"", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                           GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace controls
