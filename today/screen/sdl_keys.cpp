/*
 * Maps SDL key codes to virtual-key codes: letters, digits and F1 to F12 by offset within their
 * ranges, a few named keys by table lookup; any other key gives nullopt.
 */
#include "today/screen/sdl_keys.h"

#include "platform/window.h"

namespace {

struct KeyRow {
    SDL_Keycode sdl;
    WPARAM virtualKey;
};

constexpr KeyRow kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_RETURN, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},  {SDLK_END, VK_END},       {SDLK_HOME, VK_HOME},     {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},          {SDLK_RIGHT, VK_RIGHT},   {SDLK_DOWN, VK_DOWN},
};

}  // namespace

std::optional<WPARAM> VirtualKeyForSdl(SDL_Keycode key) {
    // SDL names letters by their lower-case character; virtual keys by the upper.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>('A' + (key - SDLK_a));
    // Digit keys keep their character as the virtual key.
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>('0' + (key - SDLK_0));
    // SDLK_F5 gives VK_F1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<WPARAM>(key - SDLK_F1);
    for (const KeyRow& row : kNamedKeys) {
        if (row.sdl == key) return row.virtualKey;
    }
    return std::nullopt;
}
