// The window's last size and position, kept between sessions in one line
// "X Y WIDTH HEIGHT" in $XDG_STATE_HOME/daybrite/window
// (~/.local/state/daybrite/window). A missing or unreadable file means no
// saved placement; writing goes through a temporary file and a rename, so a
// session ending mid-write leaves the old placement, never half a line.
#pragma once

#include <optional>
#include <string>

#include "today/screen/window_fit.h"

// Empty when neither $XDG_STATE_HOME nor $HOME is set.
std::string WindowStatePath();
// nullopt when the file is missing or holds no sensible placement.
std::optional<WindowPlacement> ReadWindowPlacement(const std::string& path);
// False when the folder or the file cannot be written.
bool WriteWindowPlacement(const std::string& path, const WindowPlacement& placement);
