// The SDL window's keyboard as the device's: an SDL key as a virtual key
// (letters, digits, the US punctuation keys, the editing and arrow keys,
// Tab, Enter, Escape, Space, F1 to F12, Shift, Ctrl, Alt), and whether SDL
// gives that press's character as text input too (a printable key without
// Ctrl or Alt), so the device does not type it twice.
#pragma once

#include <SDL.h>

#include "platform/types.h"

// 0 for a key the device has no virtual key for.
UINT VirtualKeyOf(SDL_Keycode key);
bool TextFollowsKey(SDL_Keycode key, Uint16 modifiers);
