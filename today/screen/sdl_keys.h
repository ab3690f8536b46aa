// The window session's keys as the platform names them: SDL's key codes to
// virtual-key codes. Keys the device's keyboard lacks have none.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/types.h"

std::optional<WPARAM> VirtualKeyForSdl(SDL_Keycode key);
