// Pictures from the module descriptor (XPM) and from BMP files, icons and
// DrawIconEx.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/image_decode.h"
#include "gdi/image_draw.h"
#include "gdi/object_table.h"
#include "gdi/record.h"
#include "platform/kernel.h"

using namespace gdi;

namespace {

// Upper limit on the bytes read from a BMP file (256 MiB); a longer file counts as unreadable.
constexpr size_t kMaxBmpFileBytes = 256u * 1024 * 1024;

// A resource name: an integer id, or "#123".
std::optional<UINT> ResourceId(LPCWSTR name) {
    if (!name) return std::nullopt;
    // An integer resource carries its id in the pointer value itself.
    if (IS_INTRESOURCE(name)) return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    // A string must be "#" followed by at least one digit.
    if (name[0] != u'#' || !name[1]) return std::nullopt;
    UINT id = 0;
    for (LPCWSTR p = name + 1; *p; ++p) {
        // Checking id before each new digit keeps the value within 65535 * 10 + 9, so the UINT
        // cannot overflow; any non-digit rejects the name.
        if (*p < u'0' || *p > u'9' || id > 0xFFFF) return std::nullopt;
        id = id * 10 + (*p - u'0');
    }
    return id;
}

std::optional<DecodedImage> FindPicture(HINSTANCE instance, LPCWSTR name, UINT type) {
    const auto id = ResourceId(name);
    const ModuleDescriptor* descriptor = instance ? GetModuleDescriptor(instance) : nullptr;
    if (!id || !descriptor) return std::nullopt;
    // Icons are searched in the icon table and any other type in the bitmap table; the first entry
    // with a matching id is decoded.
    const ModuleImage* images = type == IMAGE_ICON ? descriptor->icons : descriptor->bitmaps;
    const UINT count = type == IMAGE_ICON ? descriptor->iconCount : descriptor->bitmapCount;
    for (UINT i = 0; images && i < count; ++i)
        if (images[i].id == *id) return DecodeXpm(images[i].xpm, images[i].lineCount);
    return std::nullopt;
}

SurfacePtr SurfaceFrom(const DecodedImage& image) {
    // If no surface could be made, null is passed on to the caller.
    SurfacePtr surface = MakeSurface(image.width, image.height, false, kBlack);
    if (surface) {
        // Copying the smaller of the two pixel counts keeps a mismatched decode from writing past
        // the surface.
        const size_t count = std::min(image.pixels.size(), surface->pixels.size());
        std::copy_n(image.pixels.begin(), count, surface->pixels.begin());
    }
    return surface;
}

// Nearest-neighbour resize of a decoded picture.
DecodedImage Scaled(const DecodedImage& image, int width, int height) {
    // A zero size keeps that dimension; if nothing changes, the picture is returned as is.
    if ((width == 0 || width == image.width) && (height == 0 || height == image.height)) return image;
    DecodedImage out;
    out.width = width ? width : image.width;
    out.height = height ? height : image.height;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    out.opaque.resize(out.pixels.size());
    for (int y = 0; y < out.height; ++y) {
        // Source indexes use integer division. For example, shrinking 4 rows to 2 maps rows 0 and
        // 1 to source rows 0 and 2.
        const int sy = y * image.height / out.height;
        for (int x = 0; x < out.width; ++x) {
            const size_t from = static_cast<size_t>(sy) * image.width + x * image.width / out.width;
            out.pixels[static_cast<size_t>(y) * out.width + x] = image.pixels[from];
            out.opaque[static_cast<size_t>(y) * out.width + x] = image.opaque[from];
        }
    }
    return out;
}

HICON MakeIcon(const DecodedImage& image) {
    auto icon = std::make_shared<IconObject>();
    icon->color = SurfaceFrom(image);
    // The per-pixel opaque mask travels with the colour surface and is used later when the icon is
    // drawn.
    icon->opaque = image.opaque;
    return AddIcon(std::move(icon));
}

std::optional<std::vector<std::uint8_t>> ReadDeviceFile(LPCWSTR devicePath) {
    std::string host(4096, '\0');
    if (!devicePath || !DevicePathToHostPath(devicePath, host.data(), host.size())) return std::nullopt;
    // The path was written into a fixed 4096-byte buffer, so the string is cut back at its first
    // NUL.
    host.resize(std::char_traits<char>::length(host.c_str()));
    std::ifstream file(host, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    // The gcount test lets the final short read be appended even though read() then reports
    // failure.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
        // Going past the cap abandons the read, and SHLoadDIBitmap then reports the file as not
        // found.
        if (bytes.size() > kMaxBmpFileBytes) return std::nullopt;
    }
    return bytes;
}

}  // namespace

HBITMAP SHLoadDIBitmap(LPCWSTR devicePath) {
    const auto bytes = ReadDeviceFile(devicePath);
    if (!bytes) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const auto image = DecodeBmp(bytes->data(), bytes->size());
    if (!image) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The GDI lock is taken only to add the handle, after the file has been read and decoded.
    GdiGuard guard(GdiMutex());
    return AddBitmap(SurfaceFrom(*image));
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    if (type != IMAGE_BITMAP && type != IMAGE_ICON) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Loading from a file handles bitmaps only; an icon request gives null without setting an
    // error.
    if (flags & LR_LOADFROMFILE) return type == IMAGE_BITMAP ? SHLoadDIBitmap(name) : nullptr;
    const auto picture = FindPicture(instance, name, type);
    // A negative size is reported the same way as a missing resource.
    if (!picture || width < 0 || height < 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    GdiGuard guard(GdiMutex());
    // Bitmaps ignore width and height; only icons are scaled.
    if (type == IMAGE_BITMAP) return AddBitmap(SurfaceFrom(*picture));
    return MakeIcon(Scaled(*picture, width, height));
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

BOOL DestroyIcon(HICON icon) {
    GdiGuard guard(GdiMutex());
    // The kind check means a handle of some other kind is rejected rather than removed.
    if (!Objects().Find(icon, ObjectKind::Icon)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return Objects().Remove(icon) ? TRUE : FALSE;
}

BOOL GetIconSize(HICON handle, SIZE* size) {
    GdiGuard guard(GdiMutex());
    auto icon = ResolveIcon(handle);
    if (!icon || !size) return FALSE;
    *size = SIZE{icon->color->width, icon->color->height};
    return TRUE;
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT, HBRUSH, UINT flags) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return FALSE;
    auto icon = ResolveIcon(iconHandle);
    // At least one of the DI_NORMAL bits (DI_IMAGE, DI_MASK) must be set.
    if (!icon || width < 0 || height < 0 || !(flags & DI_NORMAL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Surface& color = *icon->color;
    // A zero width or height means the icon's own size.
    const int w = width ? width : color.width;
    const int h = height ? height : color.height;
    // The record is added before drawing and holds the requested rectangle in both logical and
    // device form.
    if (ShouldRecord(handle)) {
        GdiRecord record = MakeRecord("DrawIconEx", *dc);
        SetRecordRect(record, *dc, RECT{x, y, x + w, y + h});
        record.icon = iconHandle;
        record.flags = flags;
        AddRecord(std::move(record));
    }
    // Both bits use the mask for transparency, DI_IMAGE alone ignores it, and DI_MASK alone draws
    // only the mask.
    const MaskMode mode = (flags & DI_NORMAL) == DI_NORMAL ? MaskMode::Masked
                          : (flags & DI_IMAGE)             ? MaskMode::IgnoreMask
                                                           : MaskMode::MaskOnly;
    Canvas canvas = CanvasOf(*dc);
    const ImageView view{color.pixels.data(), icon->opaque.data(), color.width, color.height, color.width};
    // The logical position is turned into device coordinates through the DC origin before drawing.
    DrawImage(canvas, canvas.ToDevice(POINT{x, y}), view, w, h, mode, nullptr);
    Finish(canvas);
    return TRUE;
}

// Draws the icon at its own size with both image and mask.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
