/*
 * Turns a host wheel movement into a WM_MOUSEWHEEL posted to the item's window.
 */
#include "today/item_input.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/window.h"

void DeliverWheel(HWND item, int delta, POINT at) {
    if (!IsWindow(item) || delta == 0) return;
    // The clamp keeps the delta within the signed 16-bit high word: 200000 becomes 32767 rather
    // than wrapping.
    const int turn = std::clamp(delta, -0x7FFF, 0x7FFF);
    const WPARAM wParam = MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(turn)));
    PostMessageW(item, WM_MOUSEWHEEL, wParam, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}
