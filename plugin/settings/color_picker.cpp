/*
 * Hands the colour chooser a custom-colour table chosen by display depth, and returns the colour
 * picked, starting from the current one.
 */
#include "plugin/settings/color_picker.h"

#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace {

// Displays with 8 bits per pixel or more get the first table; a 4-bit display gets the second.
constexpr int kRichDisplayBits = 8;

COLORREF richDisplayColors[kCustomColorCount] = {
    0xCEFFFF, 0xDEDFDE, 0xFFCCCC, 0x66FFCC, 0xCCCC33, 0x66CCFF, 0x33FF66, 0xFFFF66,
    0x5050FF, 0x996600, 0xCC0066, 0x990000, 0x006600, 0xCC33FF, 0x003300, 0x0033FF,
};

COLORREF poorDisplayColors[kCustomColorCount] = {
    0x000000, 0x808080, 0x000080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080,
    0xFFFFFF, 0xC0C0C0, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
};

}  // namespace

COLORREF* CustomColorsForDepth(int bitsPerPixel) {
    return bitsPerPixel < kRichDisplayBits ? poorDisplayColors : richDisplayColors;
}

COLORREF PickColor(HWND owner, COLORREF current) {
    // Falls back to the first table when no device context can be had.
    COLORREF* custom = richDisplayColors;
    if (HDC dc = GetDC(owner)) {
        custom = CustomColorsForDepth(GetDeviceCaps(dc, BITSPIXEL));
        ReleaseDC(owner, dc);
    }
    CHOOSECOLORW choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner;
    // rgbResult starts as `current` and CC_RGBINIT makes the chooser show it; that is also the
    // value returned when the user cancels.
    choice.rgbResult = current;
    choice.lpCustColors = custom;
    choice.Flags = CC_RGBINIT;
    ChooseColorW(&choice);
    return choice.rgbResult;
}
