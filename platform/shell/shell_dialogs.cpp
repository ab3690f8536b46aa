// The shell's full-screen dialog calls: what each window asked for is kept
// in a table by window handle (handles are never reused with the same
// generation, so a stale entry never names a new window); the property sheet
// and the menu bar draw from it.
#include <map>
#include <mutex>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace {

// Menu bars are windows of this class, which is registered globally on first use.
constexpr WCHAR kMenuBarClass[] = u"menu_worker";
constexpr COLORREF kMenuBarFace = RGB(212, 208, 200);
constexpr COLORREF kMenuBarLine = RGB(128, 128, 128);

// What one window asked for. Windows that never set anything read as default: empty text and no
// done button.
struct ShellWindowInfo {
    std::u16string navText;
    bool doneButton = false;
};

struct ShellTable {
    std::mutex mutex;
    std::map<HWND, ShellWindowInfo> windows;
};

// Allocated once and never destroyed, so calls made while other statics are being torn down still
// find it.
ShellTable& Table() {
    static auto* table = new ShellTable;
    return *table;
}

// Only WM_PAINT is handled: the face colour fills the bar, then a one-pixel line crosses its top.
// Each brush is deleted right after its fill, and every other message goes to the default
// procedure.
LRESULT MenuBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(bar, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(bar, &paint);
    RECT client{};
    GetClientRect(bar, &client);
    HBRUSH face = CreateSolidBrush(kMenuBarFace);
    FillRect(dc, &client, face);
    DeleteObject(face);
    HBRUSH line = CreateSolidBrush(kMenuBarLine);
    RECT top{client.left, client.top, client.right, client.top + 1};
    FillRect(dc, &top, line);
    DeleteObject(line);
    EndPaint(bar, &paint);
    return 0;
}

bool EnsureMenuBarClass() {
    // Registration runs once, and its result, failure included, is returned to every later caller.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_GLOBALCLASS;
        windowClass.lpfnWndProc = &MenuBarProc;
        windowClass.lpszClassName = kMenuBarClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

}  // namespace

BOOL SHInitDialog(SHINITDLGINFO* info) {
    if (!info || !IsWindow(info->hDlg)) return FALSE;
    // Without SHIDIM_FLAGS the call succeeds and records nothing.
    if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
    if (info->dwFlags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN)) {
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        // The dialog always starts below the nav bar. It ends above the menu bar unless
        // SIZEDLGFULLSCREEN takes it to the screen bottom.
        const int bottom = (info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN) ? height : height - kMenuBarHeight;
        MoveWindow(info->hDlg, 0, kNavBarHeight, width, bottom - kNavBarHeight, TRUE);
    }
    ShellTable& table = Table();
    std::lock_guard lock(table.mutex);
    // The entry is created or overwritten even when the flag is clear, so a later call can turn
    // the done button off.
    table.windows[info->hDlg].doneButton = (info->dwFlags & SHIDIF_DONEBUTTON) != 0;
    return TRUE;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    // cbSize must match exactly.
    if (!info || info->cbSize != sizeof(SHMENUBARINFO) || !IsWindow(info->hwndParent) || !EnsureMenuBarClass()) {
        return FALSE;
    }
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // A visible topmost popup over the bottom kMenuBarHeight rows, the full screen width, with the
    // dialog as its parent.
    info->hwndMB = CreateWindowExW(WS_EX_TOPMOST, kMenuBarClass, u"", WS_POPUP | WS_VISIBLE, 0, height - kMenuBarHeight,
                                   width, kMenuBarHeight, info->hwndParent, nullptr, nullptr, nullptr);
    return info->hwndMB ? TRUE : FALSE;
}

BOOL SHSetNavBarText(HWND window, LPCWSTR text) {
    if (!IsWindow(window)) return FALSE;
    {
        ShellTable& table = Table();
        std::lock_guard lock(table.mutex);
        // A null text is stored as empty.
        table.windows[window].navText = text ? text : u"";
    }
    // The lock is released first, so no window call runs while the table mutex is held.
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

std::u16string GetNavBarText(HWND window) {
    ShellTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.windows.find(window);
    return found == table.windows.end() ? std::u16string() : found->second.navText;
}

BOOL HasDoneButton(HWND window) {
    ShellTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.windows.find(window);
    return found != table.windows.end() && found->second.doneButton ? TRUE : FALSE;
}
