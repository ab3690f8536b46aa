// Decoders for the two picture formats the platform reads: XPM text (the
// module's bitmaps and icons) and BMP files. Both reject anything malformed
// or truncated with nullopt and never read outside their input.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/color.h"

namespace gdi {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;         // 0x00RRGGBB, top row first
    std::vector<std::uint8_t> opaque;  // 0 where the picture is transparent
};

std::optional<DecodedImage> DecodeXpm(const char* const* lines, unsigned lineCount);
std::optional<DecodedImage> DecodeBmp(const std::uint8_t* data, size_t size);

}  // namespace gdi
