/*
 * Creates the bottom-right "Options" button and routes both its WM_COMMAND and the item's request
 * to a single stored opener. Until SetOptionsOpener is called, both routes do nothing.
 */
#include "today/screen/options_button.h"

#include "platform/controls.h"
#include "platform/window.h"

namespace {

constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 17;
constexpr int kMargin = 2;

std::function<void()>& Opener() {
    // The opener is allocated once and never freed, so no destructor runs for it at exit.
    static auto* opener = new std::function<void()>;
    return *opener;
}

}  // namespace

HWND CreateOptionsButton(HWND todayWindow) {
    RECT client{};
    if (!GetClientRect(todayWindow, &client)) return nullptr;
    InitCommonControls();
    // In a 240x320 client the button sits at (188, 301). The control id travels in the HMENU
    // argument, as WM_COMMAND reports it.
    HWND button = CreateWindowExW(0, u"button", u"Options", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  client.right - kButtonWidth - kMargin, client.bottom - kButtonHeight - kMargin,
                                  kButtonWidth, kButtonHeight, todayWindow,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kOptionsCommandId)), nullptr, nullptr);
    return button;
}

void SetOptionsOpener(std::function<void()> opener) { Opener() = std::move(opener); }

bool HandleOptionsCommand(WPARAM wParam) {
    // Only the low word is compared, so any notification code from this control id triggers the
    // opener.
    if (LOWORD(wParam) != kOptionsCommandId) return false;
    HandleOptionsRequest();
    return true;
}

void HandleOptionsRequest() {
    if (Opener()) Opener()();
}
