// Key names as scripts write them: a key, optionally after modifiers joined
// with '+' ("Tab", "shift+Tab", "ctrl+v", "Left"), matched without regard to
// case. Keys: a letter or digit, Tab, Enter (Return), Escape (Esc),
// Backspace, Delete (Del), Insert, Home, End, Left, Right, Up, Down, PageUp,
// PageDown, Space, F1 to F12. Modifiers: shift, ctrl (control), alt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

struct KeyChord {
    std::vector<UINT> modifiers;  // virtual keys, pressed in order
    UINT key = 0;                 // a virtual key
};

// Nothing for an unknown name.
std::optional<KeyChord> ParseKeyChord(const std::string& name);
