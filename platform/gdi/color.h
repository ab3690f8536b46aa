// Pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR. Conversions and blending.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace gdi {

using Pixel = std::uint32_t;

constexpr Pixel PixelFromColor(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
constexpr COLORREF ColorFromPixel(Pixel p) { return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); }

constexpr Pixel kWhite = 0x00FFFFFF;
constexpr Pixel kBlack = 0x00000000;

// Monochrome surfaces hold only black and white: the nearer by brightness.
constexpr Pixel QuantizeMono(Pixel p) {
    const unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 384 ? kWhite : kBlack;
}

// `coverage` 0..255 of `src` over `dst`.
inline Pixel Blend(Pixel dst, Pixel src, unsigned coverage) {
    if (coverage >= 255) return src;
    if (coverage == 0) return dst;
    auto channel = [&](int shift) {
        const int d = static_cast<int>((dst >> shift) & 0xFF);
        const int s = static_cast<int>((src >> shift) & 0xFF);
        const int v = d + ((s - d) * static_cast<int>(coverage) + 127) / 255;
        return static_cast<Pixel>(v) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace gdi
