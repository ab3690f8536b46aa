// One lock serialises every GDI and image list call. It is recursive because
// image lists and icons draw through the same internals the public calls use.
// Never call into the window manager while holding it: the window manager
// calls GetDC from inside its own locks (WM_ERASEBKGND).
#pragma once

#include <mutex>

namespace gdi {

std::recursive_mutex& GdiMutex();
using GdiGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace gdi
