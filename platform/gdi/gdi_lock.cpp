#include "gdi/gdi_lock.h"

namespace gdi {

std::recursive_mutex& GdiMutex() {
    // Never destroyed, so calls made while the process exits still find it.
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

}  // namespace gdi
