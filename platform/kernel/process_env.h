// The environment a started program gets: the parent's, with the device
// root, locale and time zone set to the device's, and the virtual clock's
// current local time while one runs (absent otherwise).
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kInheritedClockVariable = "DAYBRITE_CLOCK";

// "NAME=value" entries built from `parent` (a null-terminated environ array).
std::vector<std::string> ChildEnvironment(char** parent);
