// BMP files: a 14-byte file header, an info header (12-byte core, or 40 bytes
// and up), an optional palette and uncompressed rows padded to 4 bytes,
// bottom-up unless the height is negative. 16 and 32 bits may carry channel
// masks (BI_BITFIELDS).
#include <cstring>

#include "gdi/image_decode.h"
#include "gdi/surface.h"

namespace gdi {
namespace {

// Compression field values the decoder accepts; SupportedDepth rejects any other value.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// Reads do no bounds checks of their own: callers call Has over the whole range before using U32,
// U16 or At.
class Reader {
public:
    Reader(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Compares offset first, then bytes against size_ - offset, so offset + bytes is never
    // computed and cannot wrap; e.g. size 100, Has(90, 20) tests 20 <= 10 and fails.
    bool Has(size_t offset, size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
    std::uint32_t U32(size_t at) const {
        // Little-endian; the top byte is widened to uint32 first so shifting it into bit 31 is not
        // done on a signed int.
        return data_[at] | (data_[at + 1] << 8) | (data_[at + 2] << 16) |
               (static_cast<std::uint32_t>(data_[at + 3]) << 24);
    }
    std::uint16_t U16(size_t at) const { return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8)); }
    const std::uint8_t* At(size_t at) const { return data_ + at; }

private:
    const std::uint8_t* data_;
    size_t size_;
};

// The defaults fit the 40-byte form: 4-byte palette entries and 8-bit red, green, blue masks for
// 32-bit BI_RGB.
struct Header {
    long long width = 0;
    long long height = 0;  // signed: negative is top-down
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
    size_t paletteOffset = 0;
    size_t paletteEntrySize = 4;
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
};

std::optional<Header> ReadHeader(const Reader& in) {
    // 18 bytes covers the file header and the header-size field at 14 that chooses between the two
    // layouts.
    if (!in.Has(0, 18) || in.At(0)[0] != 'B' || in.At(0)[1] != 'M') return std::nullopt;
    const std::uint32_t headerSize = in.U32(14);
    Header h;
    if (headerSize == 12) {
        if (!in.Has(14, 12) || in.U16(22) != 1) return std::nullopt;
        h.width = in.U16(18);
        // The core form stores height as a signed 16-bit value, so 0xFFF6 becomes -10, a top-down
        // image.
        h.height = static_cast<std::int16_t>(in.U16(20));
        h.bitsPerPixel = in.U16(24);
        h.paletteEntrySize = 3;
        // 14-byte file header plus the 12-byte core header.
        h.paletteOffset = 26;
        return h;
    }
    if (headerSize < 40 || !in.Has(14, headerSize) || in.U16(26) != 1) return std::nullopt;
    // Casting to int32 before widening to long long keeps a negative height negative.
    h.width = static_cast<std::int32_t>(in.U32(18));
    h.height = static_cast<std::int32_t>(in.U32(22));
    h.bitsPerPixel = in.U16(28);
    h.compression = in.U32(30);
    h.colorsUsed = in.U32(46);
    h.paletteOffset = 14 + static_cast<size_t>(headerSize);
    if (h.compression == kBiBitfields) {
        // The masks sit in a V4/V5 header, or right after a 40-byte one.
        const size_t at = headerSize >= 52 ? 54 : h.paletteOffset;
        if (!in.Has(at, 12)) return std::nullopt;
        for (int i = 0; i < 3; ++i) h.masks[i] = in.U32(at + 4 * i);
        // After a 40-byte header the 12 mask bytes sit in front of the palette, so the palette
        // starts after them.
        if (headerSize < 52) h.paletteOffset += 12;
    } else if (h.bitsPerPixel == 16) {
        // 16-bit BI_RGB is 5-5-5: e.g. 0x7FFF gives all three channels at full value.
        h.masks[0] = 0x7C00;
        h.masks[1] = 0x03E0;
        h.masks[2] = 0x001F;
    }
    return h;
}

bool SupportedDepth(const Header& h) {
    switch (h.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24: return h.compression == kBiRgb;
    case 16:
    case 32: return h.compression == kBiRgb || h.compression == kBiBitfields;
    default: return false;
    }
}

// Scales a masked channel to 0..255.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
    // A zero mask returns 0 here; the shift loop below would otherwise never find a set bit.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // Mask 0x7C00 gives shift 10 and max 31; value 0x4000 scales to 16 * 255 / 31 = 131. The
    // 64-bit product keeps a 32-bit channel times 255 from wrapping.
    const std::uint32_t max = mask >> shift;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>((value & mask) >> shift) * 255 / max);
}

Pixel ReadPixel(const Reader& in, const Header& h, const std::vector<Pixel>& palette, const std::uint8_t* row,
                long long x) {
    switch (h.bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
        // Sub-byte pixels are packed from the high bits down: at 4 bits, x = 3 is bit 12, byte 1,
        // shift 8 - 4 - 4 = 0, the low nibble.
        const long long bit = x * h.bitsPerPixel;
        const unsigned byte = row[bit / 8];
        const unsigned index = (byte >> (8 - h.bitsPerPixel - bit % 8)) & ((1u << h.bitsPerPixel) - 1);
        // An index past the palette read (colorsUsed below 2^bits) comes out black.
        return index < palette.size() ? palette[index] : kBlack;
    }
    // Bytes are stored blue, green, red, so the first lands in the low byte of 0x00RRGGBB.
    case 24: return static_cast<Pixel>(row[x * 3]) | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
    case 16:
    case 32: {
        const std::uint32_t v = h.bitsPerPixel == 16 ? static_cast<std::uint32_t>(row[x * 2] | (row[x * 2 + 1] << 8))
                                                     : (row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16) |
                                                        (static_cast<std::uint32_t>(row[x * 4 + 3]) << 24));
        // Masks are red, green, blue, placed at bits 16, 8 and 0.
        return (Channel(v, h.masks[0]) << 16) | (Channel(v, h.masks[1]) << 8) | Channel(v, h.masks[2]);
    }
    default: (void)in; return kBlack;
    }
}

}  // namespace

// Steps run header, depth, size limits, palette, pixel-data range, then rows; any failure gives
// nullopt. Output rows are top-down and every pixel is marked opaque.
std::optional<DecodedImage> DecodeBmp(const std::uint8_t* data, size_t size) {
    if (!data) return std::nullopt;
    const Reader in(data, size);
    const auto header = ReadHeader(in);
    if (!header || !SupportedDepth(*header)) return std::nullopt;
    const Header& h = *header;
    const long long height = h.height < 0 ? -h.height : h.height;
    // The side limits are tested on the long long values before they are cast to int for
    // ValidSurfaceSize.
    if (h.width < 1 || height < 1 || h.width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        !ValidSurfaceSize(static_cast<int>(h.width), static_cast<int>(height)))
        return std::nullopt;

    std::vector<Pixel> palette;
    if (h.bitsPerPixel <= 8) {
        const std::uint32_t maxColors = 1u << h.bitsPerPixel;
        // colorsUsed 0 or above 2^bits means a full palette; 8 bits with colorsUsed 16 reads 16
        // entries.
        const std::uint32_t count = h.colorsUsed == 0 || h.colorsUsed > maxColors ? maxColors : h.colorsUsed;
        if (!in.Has(h.paletteOffset, static_cast<size_t>(count) * h.paletteEntrySize)) return std::nullopt;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = in.At(h.paletteOffset + i * h.paletteEntrySize);
            // Entries are blue, green, red (then a reserved byte in the 4-byte form).
            palette.push_back((static_cast<Pixel>(e[2]) << 16) | (e[1] << 8) | e[0]);
        }
    }

    // Row bits are rounded up to a multiple of 32, then turned into bytes: width 10 at 24 bits is
    // 240 bits, (240 + 31) / 32 = 8 words, 32 bytes.
    const size_t stride = static_cast<size_t>((h.width * h.bitsPerPixel + 31) / 32) * 4;
    const size_t offBits = in.U32(10);
    // One check covers every row, which is what lets ReadPixel index rows without checks.
    if (!in.Has(offBits, stride * static_cast<size_t>(height))) return std::nullopt;

    DecodedImage image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    image.opaque.assign(image.pixels.size(), 1);
    for (int y = 0; y < image.height; ++y) {
        // Bottom-up files store the last row first: with height 4, output row 0 reads file row 3.
        const int fileRow = h.height < 0 ? y : image.height - 1 - y;
        const std::uint8_t* row = in.At(offBits + stride * static_cast<size_t>(fileRow));
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<size_t>(y) * image.width + x] = ReadPixel(in, h, palette, row, x);
    }
    return image;
}

}  // namespace gdi
