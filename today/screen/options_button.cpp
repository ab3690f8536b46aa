#include "today/screen/options_button.h"

#include "platform/controls.h"
#include "platform/window.h"
#include "today/screen/today_window.h"

namespace {

constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 17;
constexpr int kMargin = 2;

std::function<void()>& Opener() {
    static auto* opener = new std::function<void()>;
    return *opener;
}

}  // namespace

HWND CreateOptionsButton(HWND todayWindow) {
    RECT client{};
    if (!GetClientRect(todayWindow, &client)) return nullptr;
    InitCommonControls();
    HWND button = CreateWindowExW(0, u"button", u"Options", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  client.right - kButtonWidth - kMargin, client.bottom - kButtonHeight - kMargin,
                                  kButtonWidth, kButtonHeight, todayWindow,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kOptionsCommandId)), nullptr, nullptr);
    return button;
}

void SetOptionsOpener(std::function<void()> opener) { Opener() = std::move(opener); }

bool HandleOptionsCommand(WPARAM wParam) {
    if (LOWORD(wParam) != kOptionsCommandId) return false;
    if (Opener()) Opener()();
    return true;
}

void HandleOptionsKey(int key) {
    if (key != 'o' && key != 'O') return;
    if (HWND today = FindWindowW(kTodayWindowClass, kTodayWindowTitle)) {
        PostMessageW(today, WM_COMMAND, MAKEWPARAM(kOptionsCommandId, 0), 0);
    }
}
