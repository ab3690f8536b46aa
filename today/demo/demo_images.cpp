// The pictures are drawn as text, one character per pixel, so they can be
// read and changed here; '.' is the transparent mask green.
#include "today/demo/demo_images.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "platform/kernel.h"

// The folder as a device path; WriteDemoCategoryImages turns it and each file path under it into a
// host path through HostPath.
const char16_t* const kDemoCategoryImageFolder = u"\\My Documents\\DaybriteCategoryImages";

namespace {

// Packs a colour as a COLORREF, 0x00BBGGRR, with red in the low byte. For example, Rgb(0, 255, 0)
// is 0x0000FF00, and EncodeBmp24 takes blue from bits 16 to 23.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

// PixelsOf looks each character up with at(), which throws std::out_of_range for a character
// missing here. Every character in the pictures' rows must therefore be a key of this map.
const std::map<char, std::uint32_t> kPalette = {
    {'.', Rgb(0, 255, 0)},      // mask: transparent
    {'n', Rgb(30, 50, 120)},    // navy
    {'g', Rgb(230, 170, 30)},   // gold
    {'p', Rgb(130, 60, 170)},   // purple
    {'r', Rgb(175, 45, 35)},    // brick red
    {'w', Rgb(215, 160, 80)},   // ochre wall
    {'b', Rgb(120, 190, 235)},  // window blue
    {'d', Rgb(90, 50, 20)},     // door brown
    {'y', Rgb(255, 205, 0)},    // sun yellow
    {'o', Rgb(240, 120, 0)},    // ray orange
    {'c', Rgb(215, 25, 40)},    // cross red
};

struct Picture {
    const char16_t* category;
    // Top row first. PixelsOf reads exactly kDemoImageWidth characters of each row, so every
    // string needs at least that many.
    const char* rows[kDemoImageHeight];
};

const Picture kPictures[] = {
    {u"Work",  // a briefcase
     {".........", ".........", "...nnn...", "..n...n..", "nnnnnnnnn", "nnnnnnnnn", "nnnnnnnnn", "nnnngnnnn",
      "nnnnnnnnn", "nnnnnnnnn", "nnnnnnnnn", "........."}},
    {u"Personal",  // head and shoulders
     {".........", "...ppp...", "..ppppp..", "..ppppp..", "..ppppp..", "...ppp...", ".........", ".ppppppp.",
      "ppppppppp", "ppppppppp", "ppppppppp", "........."}},
    {u"Family",  // a house
     {"....r....", "...rrr...", "..rrrrr..", ".rrrrrrr.", "rrrrrrrrr", ".wwwwwww.", ".wbbwwww.", ".wbbwddw.",
      ".wwwwddw.", ".wwwwddw.", ".wwwwddw.", "........."}},
    {u"Holiday",  // the sun
     {".........", "....o....", ".o..o..o.", "...yyy...", "..yyyyy..", "ooyyyyyoo", "..yyyyy..", "...yyy...",
      ".o..o..o.", "....o....", ".........", "........."}},
    {u"Health",  // a cross
     {".........", ".........", "...ccc...", "...ccc...", "ccccccccc", "ccccccccc", "ccccccccc", "...ccc...",
      "...ccc...", ".........", ".........", "........."}},
};

// Appends the low `bytes` bytes of `value`, least significant first. For example, 0x0136 with
// bytes 2 gives 0x36 then 0x01.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::vector<std::uint32_t>> PixelsOf(const Picture& picture) {
    std::vector<std::vector<std::uint32_t>> rows;
    for (const char* text : picture.rows) {
        std::vector<std::uint32_t>& row = rows.emplace_back();
        for (int x = 0; x < kDemoImageWidth; ++x) row.push_back(kPalette.at(text[x]));
    }
    return rows;
}

// An exact, case-sensitive match that returns the first picture found, or null for a name with no
// picture.
const Picture* FindPicture(const std::u16string& category) {
    for (const Picture& picture : kPictures) {
        if (category == picture.category) return &picture;
    }
    return nullptr;
}

// An empty result means the path could not be converted. Callers treat empty as failure.
std::string HostPath(const std::u16string& devicePath) {
    char hostPath[4096];
    if (!DevicePathToHostPath(devicePath.c_str(), hostPath, sizeof hostPath)) return {};
    return hostPath;
}

// An existing file counts as success and is left untouched. The result is the stream state after
// close(), so a failed open, write or close all give false.
bool WriteFileIfMissing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code failure;
    if (std::filesystem::exists(path, failure)) return true;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const std::vector<std::vector<std::uint32_t>>& rows) {
    const std::uint32_t height = static_cast<std::uint32_t>(rows.size());
    const std::uint32_t width = rows.empty() ? 0 : static_cast<std::uint32_t>(rows[0].size());
    // For example, width 9 needs 27 bytes, and (27 + 3) & ~3 gives 28, so each row gets one zero
    // pad byte.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;  // rows are padded to 4 bytes
    // A 14-byte file header plus a 40-byte info header, so pixels start at offset 54. A 9 x 12
    // picture gives a file of 54 + 28 * 12 = 390 bytes.
    const std::uint32_t headers = 14 + 40;
    std::vector<std::uint8_t> out;
    out.reserve(headers + stride * height);
    out.push_back('B');
    out.push_back('M');
    PutLe(out, headers + stride * height, 4);
    // The two reserved 16-bit fields, written as one zero word.
    PutLe(out, 0, 4);
    PutLe(out, headers, 4);
    PutLe(out, 40, 4);  // BITMAPINFOHEADER
    PutLe(out, width, 4);
    PutLe(out, height, 4);  // positive: bottom row first
    // One plane, at 24 bits per pixel.
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);  // BI_RGB
    PutLe(out, stride * height, 4);
    PutLe(out, 2835, 4);  // 72 dpi
    PutLe(out, 2835, 4);
    // A colour-table count of zero: a 24-bit file has no palette.
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // The rows are written in reverse, because the positive height in the header means the bottom
    // row comes first.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (std::uint32_t color : *row) {
            out.push_back(static_cast<std::uint8_t>(color >> 16));  // blue
            out.push_back(static_cast<std::uint8_t>(color >> 8));   // green
            out.push_back(static_cast<std::uint8_t>(color));        // red
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<std::u16string> DemoImageCategories() {
    std::vector<std::u16string> names;
    for (const Picture& picture : kPictures) names.emplace_back(picture.category);
    return names;
}

bool WriteDemoCategoryImages(const std::vector<std::u16string>& categories) {
    const std::u16string folder = kDemoCategoryImageFolder;
    const std::string hostFolder = HostPath(folder);
    if (hostFolder.empty()) return false;
    std::error_code failure;
    std::filesystem::create_directories(hostFolder, failure);
    if (failure) return false;
    bool written = true;
    for (const std::u16string& category : categories) {
        const Picture* picture = FindPicture(category);
        if (!picture) continue;
        const std::string path = HostPath(folder + u"\\" + category + u".bmp");
        // The write comes before `&& written`, so one failed file does not stop later files from
        // being written, while any failure still makes the result false.
        written = !path.empty() && WriteFileIfMissing(path, EncodeBmp24(PixelsOf(*picture))) && written;
    }
    return written;
}
