// The region calls, and what the window manager uses to move regions in and
// out of HRGN objects. Both helpers take the GDI lock, so they must not be
// called with it held.
#pragma once

#include <optional>

#include "gdi/region.h"
#include "platform/gdi.h"

namespace gdi {

// Replaces the region behind `handle`; false for a bad handle.
bool StoreRegion(HRGN handle, const Region& region);
// A copy of the region behind `handle`; nullopt (ERROR_INVALID_HANDLE) for a bad handle.
std::optional<Region> LoadRegion(HRGN handle);

}  // namespace gdi
