// A rectangle of pixels: a bitmap's contents or the screen. Monochrome
// surfaces store only black and white, so whatever is drawn into them is
// quantized on the way in. Drawing marks the screen surface as changed so the
// host knows to present a new frame.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "gdi/color.h"

namespace gdi {

// Largest side of any surface; keeps width * height * 4 far from overflow.
constexpr int kMaxSurfaceSide = 16384;
constexpr long long kMaxSurfacePixels = 64LL * 1024 * 1024;

// Zeroed memory from calloc, which knows pages fresh from the kernel are zero
// already: a new surface's pages are first touched when drawn on, if ever,
// instead of all at once by a clearing pass. Elements a container adds are
// left as the memory holds them, so a buffer of it is only ever made whole at
// its final size, never grown.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t count) {
        if (void* memory = std::calloc(count, sizeof(T))) return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};
using PixelBuffer = std::vector<Pixel, ZeroedAllocator<Pixel>>;

struct Surface {
    int width = 0;
    int height = 0;
    bool mono = false;
    bool isScreen = false;
    PixelBuffer pixels;  // sized once, at creation

    Pixel* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const Pixel* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    Pixel Store(Pixel p) const { return mono ? QuantizeMono(p) : p; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
using SurfacePtr = std::shared_ptr<Surface>;

// nullptr when the size is out of range or memory runs out.
SurfacePtr MakeSurface(int width, int height, bool mono, Pixel fill);
bool ValidSurfaceSize(int width, int height);

// Call after drawing into `surface`; a change to the screen bumps the
// screen generation.
void NoteSurfaceChanged(const Surface& surface);

}  // namespace gdi
