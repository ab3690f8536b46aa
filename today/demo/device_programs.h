// The programs the host installs on the device, so the item's taps start
// something real: the companion "\windows\deduzuvuve.exe" (copied from the
// host's own folder) and small stand-ins for the platform's "calendar.exe"
// and "tasks.exe" and for the product's application that "AppLocn" names.
// Each stand-in prints its name and the day it was started for, which the
// host then shows as that program's screen. Installed on every start, so a
// rebuilt companion is the one that runs.
#pragma once

#include <iosfwd>
#include <string>

// Device path of the stand-in for the product's application.
inline constexpr const char16_t* kDemoApplicationPath = u"\\windows\\daybrite.exe";

// Returns false when a program could not be installed; a missing companion
// is reported once on `err` (taps that open or create items then do nothing).
bool InstallDevicePrograms(const std::string& companionPath, std::ostream& err);
// The companion next to the running host.
std::string DefaultCompanionPath();
// Writes "AppLocn" when the device has none; false when it cannot be written.
bool ApplyDemoApplicationLocationIfMissing();
