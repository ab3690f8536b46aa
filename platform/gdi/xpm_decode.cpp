// XPM: "width height colours chars-per-pixel", one line per colour ("key c
// #RRGGBB", "c None", or a colour name), then one line per row.
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>

#include "gdi/image_decode.h"
#include "gdi/surface.h"
#include "gdi/utf.h"

namespace gdi {
namespace {

// A resolved colour entry. Transparent entries still carry a pixel (white for None) and clear the
// per-pixel opaque flag.
struct XpmColor {
    Pixel pixel = 0;
    bool transparent = false;
};

const std::unordered_map<std::string, Pixel>& NamedColors() {
    // Built once on first use. Names are looked up after lowercasing and removing spaces, so
    // "light grey" matches.
    static const auto* names = new std::unordered_map<std::string, Pixel>{
        {"black", 0x000000},    {"white", 0xFFFFFF},     {"red", 0xFF0000},       {"green", 0x00FF00},
        {"lime", 0x00FF00},     {"blue", 0x0000FF},      {"yellow", 0xFFFF00},    {"cyan", 0x00FFFF},
        {"magenta", 0xFF00FF},  {"gray", 0xBEBEBE},      {"grey", 0xBEBEBE},      {"darkgray", 0xA9A9A9},
        {"darkgrey", 0xA9A9A9}, {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3}, {"navy", 0x000080},
        {"maroon", 0x800000},   {"olive", 0x808000},     {"purple", 0x800080},    {"teal", 0x008080},
        {"silver", 0xC0C0C0},   {"orange", 0xFFA500}};
    return *names;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<XpmColor> ParseColorValue(const std::string& value) {
    const std::string lower = ToLowerAscii(value);
    if (lower == "none") return XpmColor{kWhite, true};  // white where a bitmap shows it
    if (!value.empty() && value[0] == '#') {
        const size_t digits = value.size() - 1;
        if (digits != 3 && digits != 6 && digits != 12) return std::nullopt;
        // Each channel takes digits/3 hex digits and only the first two count, so #RRRRGGGGBBBB
        // keeps the high byte of each channel. Single digits are scaled by 17, so #F80 gives FF,
        // 88, 00.
        const size_t per = digits / 3;
        Pixel pixel = 0;
        for (int channel = 0; channel < 3; ++channel) {
            int v = 0;
            for (size_t k = 0; k < per; ++k) {
                const int h = HexValue(value[1 + channel * per + k]);
                if (h < 0) return std::nullopt;
                if (k < 2) v = v * 16 + h;
            }
            if (per == 1) v = v * 17;
            // Channels are shifted in red first, so the pixel reads 0xRRGGBB.
            pixel = (pixel << 8) | static_cast<Pixel>(v);
        }
        return XpmColor{pixel, false};
    }
    std::string compact;
    for (char c : lower)
        if (c != ' ') compact += c;
    const auto& names = NamedColors();
    if (auto it = names.find(compact); it != names.end()) return XpmColor{it->second, false};
    return std::nullopt;
}

// After the key characters: pairs of a context key (c, g, g4, m, s) and a value.
std::optional<XpmColor> ParseColorLine(const std::string& rest) {
    std::istringstream in(rest);
    std::string token, key, value;
    std::unordered_map<std::string, std::string> values;
    while (in >> token) {
        // A context key starts a new pair and stores the previous one. Words after a key are
        // joined with single spaces, so a colour name may span several tokens. A word before any
        // key rejects the line.
        if (token == "c" || token == "g" || token == "g4" || token == "m" || token == "s") {
            if (!key.empty()) values[key] = value;
            key = token;
            value.clear();
        } else if (!key.empty()) {
            value = value.empty() ? token : value + " " + token;
        } else {
            return std::nullopt;
        }
    }
    if (!key.empty()) values[key] = value;
    // The first nonempty value among c, g, g4 and m decides. An s value is collected but never
    // chosen, and a chosen value that fails to parse fails the line rather than falling back to
    // the next key.
    for (const char* preferred : {"c", "g", "g4", "m"})
        if (auto it = values.find(preferred); it != values.end() && !it->second.empty())
            return ParseColorValue(it->second);
    return std::nullopt;
}

std::uint32_t PackKey(const char* chars, int cpp) {
    std::uint32_t key = 0;
    // Characters pack big-endian into up to four bytes, so each distinct key of cpp characters
    // gets its own number. With cpp 1 the number is the byte itself, 0 to 255, which indexes
    // byByte.
    for (int i = 0; i < cpp; ++i) key = (key << 8) | static_cast<unsigned char>(chars[i]);
    return key;
}

}  // namespace

std::optional<DecodedImage> DecodeXpm(const char* const* lines, unsigned lineCount) {
    if (!lines || lineCount < 1 || !lines[0]) return std::nullopt;
    int width = 0, height = 0, colors = 0, cpp = 0;
    if (std::sscanf(lines[0], "%d %d %d %d", &width, &height, &colors, &cpp) != 4) return std::nullopt;
    if (!ValidSurfaceSize(width, height) || colors < 1 || colors > 65536 || cpp < 1 || cpp > 4) return std::nullopt;
    // The header, one line per colour and one line per row must all be present. The sum is done in
    // long long so that a large colour count plus a large height cannot overflow int.
    if (static_cast<long long>(lineCount) < 1LL + colors + height) return std::nullopt;

    // A pixel's key is at most four characters: packed into one number, and
    // with one character looked up in a table of every byte.
    std::unordered_map<std::uint32_t, XpmColor> table;
    std::array<std::optional<XpmColor>, 256> byByte;
    for (int i = 0; i < colors; ++i) {
        const char* line = lines[1 + i];
        // The key is the first cpp characters and the rest of the line is the colour spec. A
        // repeated key replaces the earlier entry.
        if (!line || std::strlen(line) < static_cast<size_t>(cpp)) return std::nullopt;
        auto color = ParseColorLine(std::string(line + cpp));
        if (!color) return std::nullopt;
        const std::uint32_t key = PackKey(line, cpp);
        if (cpp == 1)
            byByte[key] = *color;
        else
            table[key] = *color;
    }

    DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    // Every pixel starts opaque, and each one is overwritten below, because a row that falls short
    // or uses an unknown key fails the whole decode.
    image.opaque.resize(image.pixels.size(), 1);
    for (int y = 0; y < height; ++y) {
        const char* row = lines[1 + colors + y];
        // Characters past width * cpp in a row are ignored.
        if (!row || std::strlen(row) < static_cast<size_t>(width) * cpp) return std::nullopt;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t key = PackKey(row + static_cast<size_t>(x) * cpp, cpp);
            const XpmColor* color = nullptr;
            if (cpp == 1) {
                if (byByte[key]) color = &*byByte[key];
            } else if (const auto it = table.find(key); it != table.end()) {
                color = &it->second;
            }
            if (!color) return std::nullopt;
            const size_t at = static_cast<size_t>(y) * width + x;
            image.pixels[at] = color->pixel;
            image.opaque[at] = color->transparent ? 0 : 1;
        }
    }
    return image;
}

}  // namespace gdi
