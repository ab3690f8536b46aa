// The reported display depth: one atomic, read by GetDeviceCaps.
#include <atomic>

#include "platform/display_depth.h"

namespace {
std::atomic<int> displayBits{32};
}

void SetDisplayBitsPerPixel(int bits) {
    if (bits >= 1 && bits <= 32) displayBits.store(bits);
}

int GetDisplayBitsPerPixel() { return displayBits.load(); }
