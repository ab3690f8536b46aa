// The screen surface, composed frames and PNG snapshots.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/gdi.h"
#include "platform/screen.h"
#include "support/memory_canvas.h"
#include "support/temp_device.h"

namespace {

// Reads a PNG back with libpng as 0x00RRGGBB pixels.
std::optional<PixelImage> ReadPng(const std::string& path) {
    // The version field must be set before reading starts, or libpng's simplified API rejects the
    // struct.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Asking for PNG_FORMAT_RGB makes libpng convert whatever the file holds to 3 bytes per pixel
    // without alpha, so the loop below steps by 3.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng use packed rows of width * 3 bytes, matching the buffer size
    // from PNG_IMAGE_SIZE.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
    PixelImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        out.pixels.push_back((bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2]);
    return out;
}

TEST(Screen, IsOneSurfaceThatTheScreenDcDrawsInto) {
    ASSERT_TRUE(CreateScreen(30, 20));
    EXPECT_EQ(GetScreenSize().cx, 30);
    EXPECT_EQ(GetScreenPixel(0, 0), RGB(255, 255, 255));
    const ULONGLONG before = GetScreenGeneration();
    HDC dc = GetDC(nullptr);
    // Reaches past the 30 x 20 screen; only pixels x 28..29, y 18..19 exist, and the rest is
    // clipped away.
    const RECT r{28, 18, 40, 40};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(nullptr, dc);
    // Drawing through the screen DC must change the generation counter.
    EXPECT_NE(GetScreenGeneration(), before);
    EXPECT_EQ(GetScreenPixel(29, 19), RGB(0, 0, 0));
    // x = 30 is one past the right edge, so the read is refused.
    EXPECT_EQ(GetScreenPixel(30, 19), CLR_INVALID);
    EXPECT_EQ(ComposeScreenFrame().pixels, ReadScreen().pixels);  // no overlay yet

    EXPECT_FALSE(CreateScreen(0, 10));
    // Both a zero width and an oversized height are refused.
    EXPECT_FALSE(CreateScreen(10, 100000));
    EXPECT_EQ(GetScreenSize().cx, 30);  // a refused size keeps the old screen
}

TEST(Screen, PngSnapshotsReadBackPixelForPixel) {
    TempDevice folder;
    MemoryCanvas canvas(5, 3, RGB(10, 20, 30));
    SetPixel(canvas.dc(), 4, 2, RGB(200, 100, 50));
    const std::string path = folder.path() + "/canvas.png";
    ASSERT_TRUE(WriteSurfacePng(canvas.bitmap(), path.c_str()));
    // After a successful write no file named path + ".tmp" may remain beside the PNG.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const auto image = ReadPng(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->pixels, ReadSurfacePixels(canvas.bitmap()).pixels);
    EXPECT_EQ(image->At(4, 2), RGB(200, 100, 50));

    ASSERT_TRUE(WriteSurfacePng(canvas.dc(), path.c_str()));  // a DC writes its bitmap
    EXPECT_EQ(ReadPng(path)->pixels, image->pixels);

    ASSERT_TRUE(CreateScreen(12, 8));
    ASSERT_TRUE(WriteSurfacePng(nullptr, path.c_str()));  // the composed screen
    EXPECT_EQ(ReadPng(path)->width, 12);
}

TEST(Screen, PngWritingFailsCleanly) {
    TempDevice folder;
    HBRUSH stale = CreateSolidBrush(0);
    DeleteObject(stale);
    const std::string path = folder.path() + "/x.png";
    EXPECT_FALSE(WriteSurfacePng(stale, path.c_str()));
    MemoryCanvas canvas(2, 2);
    // A missing parent directory and an empty PixelImage both make the write fail, and none of the
    // three failed calls may leave a file at path.
    EXPECT_FALSE(WriteSurfacePng(canvas.bitmap(), (folder.path() + "/no/such/folder/x.png").c_str()));
    EXPECT_FALSE(WritePixelImagePng(PixelImage{}, path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
