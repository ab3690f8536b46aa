// The depth the device's display reports (host-side, not a device call).
// The screen surface is always 32-bit; a device with a 4- or 8-bit panel is
// stood in for by reporting its depth through GetDeviceCaps(BITSPIXEL) on
// window and screen DCs, so code that picks colours by depth can be run.
// Memory DCs keep reporting their bitmap's own depth.
#pragma once

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

// 1 to 32; other values are ignored. 32 until set. Thread-safe.
void SetDisplayBitsPerPixel(int bits);
int GetDisplayBitsPerPixel();

#pragma GCC visibility pop
