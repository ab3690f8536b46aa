// Reading a surface's pixels out and writing them as PNG through libpng. A
// PNG is written to "<path>.tmp" and renamed, so a reader never sees half a file.
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/object_table.h"
#include "gdi/rect_math.h"
#include "platform/screen.h"

using namespace gdi;

namespace {

// Copies the part of `area` that lies inside the surface, row by row; an area wholly outside gives
// an image of width 0.
PixelImage Crop(const Surface& surface, RECT area) {
    area = Intersect(area, RECT{0, 0, surface.width, surface.height});
    PixelImage image;
    if (RectEmpty(area)) return image;
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = area.top; y < area.bottom; ++y)
        image.pixels.insert(image.pixels.end(), surface.Row(y) + area.left, surface.Row(y) + area.right);
    return image;
}

// Lets the temporary file close on every return path of WritePixelImagePng.
struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};

// libpng reports errors by longjmp; nothing with a destructor may live in
// this function's frame across the jump.
bool EncodePng(std::FILE* file, const PixelImage& image, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng jumps back here on any error after this point; the write structs are freed and false
    // is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // 8 bits per channel, RGB without alpha, matching the three bytes per pixel built by the
    // caller.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

PixelImage ReadSurfacePixels(HGDIOBJ object) {
    GdiGuard guard(GdiMutex());
    // A bitmap handle gives its whole surface; otherwise the handle must be a DC with a target
    // surface.
    if (auto bitmap = ResolveBitmap(object))
        return Crop(*bitmap->surface, RECT{0, 0, bitmap->surface->width, bitmap->surface->height});
    TableEntry* entry = Objects().Find(object, ObjectKind::Dc);
    if (!entry) return PixelImage{};
    const auto* dc = static_cast<const DcObject*>(entry->object.get());
    const Surface* surface = dc->TargetSurface();
    if (!surface) return PixelImage{};
    // A window DC yields only its window clip's box, or nothing when it has no window clip; other
    // DCs yield the whole surface.
    if (dc->kind == DcKind::Window) return Crop(*surface, dc->windowClip ? dc->windowClip->box : RECT{0, 0, 0, 0});
    return Crop(*surface, RECT{0, 0, surface->width, surface->height});
}

BOOL WritePixelImagePng(const PixelImage& image, const char* hostPath) {
    // Refuses an empty image, or one whose pixel count disagrees with width times height.
    if (!hostPath || image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return FALSE;
    std::vector<png_byte> bytes(image.pixels.size() * 3);
    // Pixels are 0x00RRGGBB: 0x00123456 becomes the bytes 0x12, 0x34, 0x56.
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        bytes[i * 3] = static_cast<png_byte>(image.pixels[i] >> 16);
        bytes[i * 3 + 1] = static_cast<png_byte>(image.pixels[i] >> 8);
        bytes[i * 3 + 2] = static_cast<png_byte>(image.pixels[i]);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // Each row pointer starts width * 3 bytes after the previous one in the packed buffer, top row
    // first.
    for (int y = 0; y < image.height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * image.width * 3;

    const std::string temporary = std::string(hostPath) + ".tmp";
    bool written = false;
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
        if (!file) return FALSE;
        written = EncodePng(file.get(), image, rows) && std::fflush(file.get()) == 0;
    }
    // Any failure in encoding, flushing or renaming removes the temporary file and leaves
    // `hostPath` as it was.
    if (!written || std::rename(temporary.c_str(), hostPath) != 0) {
        std::remove(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}

BOOL WriteSurfacePng(HGDIOBJ object, const char* hostPath) {
    // A null handle writes the composed screen frame instead of one surface; an empty result fails
    // before any file is opened.
    const PixelImage image = object ? ReadSurfacePixels(object) : ComposeScreenFrame();
    if (image.width == 0) return FALSE;
    return WritePixelImagePng(image, hostPath);
}
