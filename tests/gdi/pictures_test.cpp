// Pictures: XPM bitmaps and icons from a module descriptor, icons drawn
// through their mask, and BMP files from the device root, malformed ones
// included.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "support/memory_canvas.h"
#include "support/temp_device.h"

namespace {

// Colours in COLORREF form, as the pixel readers return them.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// XPM: a header of width, height, colour count and characters per pixel, then one line per colour,
// then one per row; "None" marks a transparent pixel and "blue" is a colour given by name.
const char* const kArrowXpm[] = {
    "4 3 3 1", "  c None", "r c #FF0000", "b c blue", " rr ", "rbbr", " rr ",
};
// Two characters per pixel, so "aabb" is one row of two pixels; the lowercase hex checks that
// digits are read without regard to case.
const char* const kTwoCharXpm[] = {
    "2 1 2 2",
    "aa c #00FF00",
    "bb c #0000ff",
    "aabb",
};
// Each of these breaks one rule: a row shorter than the width, a pixel key with no colour line,
// and a colour of five hex digits.
const char* const kShortRowXpm[] = {"3 1 1 1", "x c #000000", "xx"};
const char* const kUnknownKeyXpm[] = {"1 1 1 1", "x c #000000", "y"};
const char* const kBadColourXpm[] = {"1 1 1 1", "x c #12345", "x"};

// Each entry gives an id, the XPM lines and how many lines there are; 135 reuses the arrow with 4
// lines where its header needs 1 + 3 + 3 = 7.
const ModuleImage kBitmaps[] = {
    {130, kArrowXpm, 7},      {131, kTwoCharXpm, 4},   {132, kShortRowXpm, 3},
    {133, kUnknownKeyXpm, 3}, {134, kBadColourXpm, 3}, {135, kArrowXpm, 4},  // fewer lines than the header promises
};
const ModuleImage kIcons[] = {{150, kArrowXpm, 7}};
// The 6 and 1 match the lengths of kBitmaps and kIcons.
const ModuleDescriptor kDescriptor{nullptr, 0, nullptr, 0, kBitmaps, 6, kIcons, 1, nullptr, 0};

// The function-local static registers the descriptor once, on first use, and every test shares
// that module handle.
HINSTANCE TestModule() {
    static HINSTANCE instance = RegisterModuleDescriptor(&kDescriptor, &kDescriptor);
    return instance;
}

TEST(XpmPictures, BitmapsKeepTheirColoursAndNoneBecomesWhite) {
    HBITMAP bitmap = LoadBitmapW(TestModule(), MAKEINTRESOURCEW(130));
    ASSERT_NE(bitmap, nullptr);
    const PixelImage image = ReadSurfacePixels(bitmap);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    // Pixel (0,0) is a space, the None colour, which a bitmap has no mask for and so shows as
    // white.
    EXPECT_EQ(image.At(0, 0), kWhite);
    EXPECT_EQ(image.At(1, 0), kRed);
    EXPECT_EQ(image.At(1, 1), kBlue);
    DeleteObject(bitmap);

    // "#131" is the text form of resource id 131, loaded through LoadImageW rather than
    // LoadBitmapW.
    HBITMAP wide = static_cast<HBITMAP>(LoadImageW(TestModule(), u"#131", IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(ReadSurfacePixels(wide).At(0, 0), kGreen);
    EXPECT_EQ(ReadSurfacePixels(wide).At(1, 0), kBlue);
    DeleteObject(wide);
}

TEST(XpmPictures, MalformedOrMissingPicturesLoadNothing) {
    for (WORD id : {132, 133, 134, 135, 999}) {
        SCOPED_TRACE(id);
        // Clearing the error first makes the check see the code this load set, not one left over.
        SetLastError(0);
        EXPECT_EQ(LoadBitmapW(TestModule(), MAKEINTRESOURCEW(id)), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
    // Without a module handle there is nothing to look the id up in.
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(130)), nullptr);
    EXPECT_EQ(LoadIconW(TestModule(), MAKEINTRESOURCEW(130)), nullptr);  // a bitmap id is no icon
}

TEST(Icons, DrawThroughTheirMaskAtTheirOwnOrAGivenSize) {
    HICON icon = LoadIconW(TestModule(), MAKEINTRESOURCEW(150));
    ASSERT_NE(icon, nullptr);
    SIZE size{};
    ASSERT_TRUE(GetIconSize(icon, &size));
    EXPECT_EQ(size.cx, 4);

    // The canvas starts green, so every pixel the icon leaves transparent reads as '.' in the
    // picture.
    MemoryCanvas canvas(10, 8, kGreen);
    // Width and height 0 draw at the icon's own 4 x 3 size, one pixel in from the corner; the
    // spaces of the arrow let the green through.
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    const std::vector<std::string> expected{
        "..........", "..rr......", ".rbbr.....", "..rr......", "..........", "..........", "..........", "..........",
    };
    const std::map<COLORREF, char> legend{{kGreen, '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kWhite, 'w'}};
    EXPECT_EQ(canvas.Picture(legend), expected);

    canvas.Fill(kGreen);
    // At 8 x 6 each source pixel becomes 2 x 2: source row " rr " covers x 2 to 5, and "rbbr"
    // becomes "rrbbbbrr".
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 8, 6, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.Picture(legend)[0], "..rrrr....");
    EXPECT_EQ(canvas.Picture(legend)[2], "rrbbbbrr..");

    canvas.Fill(kGreen);
    // DI_IMAGE leaves out the mask, so the transparent pixel at (0,0) is drawn in white.
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE));
    EXPECT_EQ(canvas.At(0, 0), kWhite);  // the image alone shows the transparent pixels

    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed icon can neither be destroyed again nor drawn.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

// ---- BMP files -------------------------------------------------------------------

void Put16(std::vector<std::uint8_t>& out, size_t at, unsigned value) {
    // Low byte first, the little-endian order BMP headers store their fields in.
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(std::vector<std::uint8_t>& out, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A width x height BMP of `bits` per pixel. `pixel(x, y)` gives a palette
// index (up to 8 bits) or a 0x00RRGGBB colour; rows are stored bottom-up
// unless `topDown`.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                                  const std::function<std::uint32_t(int, int)>& pixel, bool topDown = false) {
    // Rows are padded to a multiple of four bytes: for width 3 at 24 bits, (72 + 31) / 32 * 4 = 12
    // bytes hold 9 bytes of pixels.
    const size_t stride = static_cast<size_t>((width * bits + 31) / 32) * 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry.
    const size_t offset = 54 + palette.size() * 4;
    std::vector<std::uint8_t> out(offset + stride * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    // Offsets follow the BMP layout: 2 file size, 10 pixel offset, 14 info header size, 18 width,
    // 22 height (negative for top-down), 26 planes, 28 bits per pixel, 46 colours used;
    // compression at 30 is left 0.
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, static_cast<std::uint32_t>(offset));
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(width));
    Put32(out, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<unsigned>(bits));
    Put32(out, 46, static_cast<std::uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) Put32(out, 54 + i * 4, palette[i]);
    for (int y = 0; y < height; ++y) {
        // y counts from the top of the picture, and a bottom-up file stores the top row last.
        const size_t row = offset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixel(x, y);
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                // Packs from the high bit down: at 4 bits x = 0 shifts by 4 and x = 1 by 0; at 1
                // bit x = 0 lands in bit 7.
                out[row + bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
            } else if (bits == 16) {
                // Keeps the top five bits of each channel in 5-5-5 order: 0xFF0000 becomes 0x1F <<
                // 10 = 0x7C00.
                Put16(out, row + x * 2, ((v >> 19) & 0x1F) << 10 | ((v >> 11) & 0x1F) << 5 | ((v >> 3) & 0x1F));
            } else {
                // Low bytes first, giving blue, green, red and, at 32 bits, a zero fourth byte.
                for (int i = 0; i < bits / 8; ++i)
                    out[row + x * (bits / 8) + i] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
    }
    return out;
}

// Red, green / blue, white: a 2 x 2 picture every depth can hold.
const std::uint32_t kQuad[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
// Written as 32-bit little-endian values, each entry lands as blue, green, red, zero, the order of
// a BMP palette.
const std::vector<std::uint32_t> kQuadPalette{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// QuadColour gives the colour itself for direct depths, QuadIndex the palette index 0 to 3 in the
// same layout.
std::uint32_t QuadColour(int x, int y) { return kQuad[y % 2][x % 2]; }
std::uint32_t QuadIndex(int x, int y) { return static_cast<std::uint32_t>(y * 2 + x); }

class BmpFiles : public ::testing::Test {
protected:
    std::u16string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(device_.path() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The name becomes a path at the device root; copying it char by char into char16_t holds
        // only for ASCII names.
        return u"\\" + std::u16string(name.begin(), name.end());
    }
    TempDevice device_;
};

TEST_F(BmpFiles, EveryUncompressedDepthLoadsTheSamePicture) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"24-bit bottom-up", MakeBmp(2, 2, 24, {}, QuadColour)},
        {"24-bit top-down", MakeBmp(2, 2, 24, {}, QuadColour, true)},
        {"32-bit", MakeBmp(2, 2, 32, {}, QuadColour)},
        {"16-bit 5-5-5", MakeBmp(2, 2, 16, {}, QuadColour)},
        {"8-bit palette", MakeBmp(2, 2, 8, kQuadPalette, QuadIndex)},
        {"4-bit palette", MakeBmp(2, 2, 4, kQuadPalette, QuadIndex)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One file name is rewritten for each case, and every depth and row order must come back
        // as the same four colours.
        HBITMAP bitmap = SHLoadDIBitmap(Write("quad.bmp", c.bytes).c_str());
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        GetObjectW(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 2);
        EXPECT_EQ(info.bmHeight, 2);
        const PixelImage image = ReadSurfacePixels(bitmap);
        EXPECT_EQ(image.At(0, 0), kRed);
        EXPECT_EQ(image.At(1, 0), kGreen);
        EXPECT_EQ(image.At(0, 1), kBlue);
        EXPECT_EQ(image.At(1, 1), kWhite);
        DeleteObject(bitmap);
    }
}

TEST_F(BmpFiles, OneBitPicturesUseTheirPaletteAndPathsMatchWithoutCase) {
    // At 1 bit a 9-pixel row needs two bytes of data padded to 4, so pixel 8 checks reading past
    // the first byte; even x + y picks entry 0, black, and odd picks yellow.
    const auto bytes = MakeBmp(9, 12, 1, {0x000000, 0xFFFF00}, [](int x, int y) { return (x + y) % 2u; });
    Write("Work.bmp", bytes);
    // The file was written as Work.bmp and is asked for in upper case.
    HBITMAP bitmap = SHLoadDIBitmap(u"\\WORK.BMP");
    ASSERT_NE(bitmap, nullptr);
    const PixelImage image = ReadSurfacePixels(bitmap);
    EXPECT_EQ(image.width, 9);
    EXPECT_EQ(image.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(image.At(8, 0), RGB(0, 0, 0));
    EXPECT_EQ(image.At(1, 0), RGB(255, 255, 0));
    DeleteObject(bitmap);
}

TEST_F(BmpFiles, MalformedAndTruncatedFilesLoadNothing) {
    // good is 3 x 2 at 24 bits: 54 header bytes and two 12-byte rows, 78 bytes, and each case
    // spoils one thing in a copy of it.
    const auto good = MakeBmp(3, 2, 24, {}, QuadColour);
    // paletted is 54 + 16 + 8 = 78 bytes, so cutting it at 60 leaves 6 of its 16 palette bytes.
    const auto paletted = MakeBmp(2, 2, 8, kQuadPalette, QuadIndex);
    auto with = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
        auto bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases{
        {"empty", {}},
        {"only the magic", {'B', 'M'}},
        {"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"last pixel byte missing", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"wrong magic", with([](auto& b) { b[0] = 'X'; })},
        {"zero width", with([](auto& b) { Put32(b, 18, 0); })},
        {"negative width", with([](auto& b) { Put32(b, 18, static_cast<std::uint32_t>(-3)); })},
        {"huge size", with([](auto& b) {
             // Both sides at the largest positive value ask for a pixel count that no 78-byte file
             // can back.
             Put32(b, 18, 0x7FFFFFFF);
             Put32(b, 22, 0x7FFFFFFF);
         })},
        {"most negative height", with([](auto& b) { Put32(b, 22, 0x80000000u); })},
        {"7 bits per pixel", with([](auto& b) { Put16(b, 28, 7); })},
        {"run-length compressed", with([](auto& b) { Put32(b, 30, 1); })},
        {"pixels beyond the end", with([](auto& b) { Put32(b, 10, 0xFFFFFFF0u); })},
        {"header larger than the file", with([](auto& b) { Put32(b, 14, 0x7FFFFFFF); })},
        {"two planes", with([](auto& b) { Put16(b, 26, 2); })},
        {"palette beyond the end", std::vector<std::uint8_t>(paletted.begin(), paletted.begin() + 60)},
    };
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        // Up to 199 bytes; on even rounds with more than two bytes the first two become BM, so the
        // reader gets past the magic and into the header checks.
        std::vector<std::uint8_t> noise(static_cast<size_t>(random() % 200));
        for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
        if (noise.size() > 2 && i % 2 == 0) noise[0] = 'B', noise[1] = 'M';  // get past the magic
        cases.push_back({"random bytes", noise});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SHLoadDIBitmap(Write("bad.bmp", c.bytes).c_str()), nullptr);
    }
    // A missing file, a path that climbs above the device root and no path at all load nothing
    // either.
    EXPECT_EQ(SHLoadDIBitmap(u"\\missing.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(u"\\..\\outside.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(nullptr), nullptr);
}

TEST_F(BmpFiles, LoadImageFromFileReadsBmps) {
    Write("file.bmp", MakeBmp(2, 2, 24, {}, QuadColour));
    // With LR_LOADFROMFILE and no module, the name is read as a file path at the device root.
    HANDLE bitmap = LoadImageW(nullptr, u"\\file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    DeleteObject(bitmap);
}

}  // namespace
