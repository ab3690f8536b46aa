// Bitmap creation and raw pixel access. Row formats: 1 bit per pixel rows
// padded to 16 bits (set = white), or 32 bits per pixel 0x00RRGGBB.
#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/object_table.h"
#include "gdi/objects.h"
#include "platform/kernel.h"

using namespace gdi;

namespace {

// Rows are padded to 16 bits: widths 1 and 16 take 2 bytes per row, and width 17 takes 4.
size_t MonoStride(int width) { return static_cast<size_t>((width + 15) / 16) * 2; }

// Example: a 10×3 mono surface takes 2 × 3 = 6 bytes, and a 10×3 colour surface takes 10 × 3 × 4 =
// 120 bytes.
size_t ByteSize(const Surface& surface) {
    return surface.mono ? MonoStride(surface.width) * surface.height
                        : static_cast<size_t>(surface.width) * surface.height * 4;
}

void ReadMono(Surface& surface, const BYTE* bits, size_t bytes) {
    const size_t stride = MonoStride(surface.width);
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            const size_t at = y * stride + x / 8;
            if (at >= bytes) return;
            // Bits run from the most significant one leftwards. Reading stops at the first byte
            // past `bytes`, so the pixels not reached keep their earlier values.
            const bool set = (bits[at] >> (7 - (x % 8))) & 1;
            surface.Row(y)[x] = set ? kWhite : kBlack;
        }
    }
}

void WriteMono(const Surface& surface, BYTE* bits, size_t bytes) {
    const size_t stride = MonoStride(surface.width);
    // The buffer is zeroed first, so padding bits, and every pixel that is not exactly kWhite,
    // come out as 0.
    std::memset(bits, 0, bytes);
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            const size_t at = y * stride + x / 8;
            if (at >= bytes) return;
            if (surface.At(x, y) == kWhite) bits[at] = static_cast<BYTE>(bits[at] | (0x80 >> (x % 8)));
        }
    }
}

void ReadColor(Surface& surface, const BYTE* bits, size_t bytes) {
    const size_t count = std::min(bytes / 4, surface.pixels.size());
    for (size_t i = 0; i < count; ++i) {
        Pixel p;
        // memcpy reads a possibly unaligned pixel in native byte order. The top byte is masked
        // off, and a trailing partial pixel (bytes not a multiple of 4) is ignored.
        std::memcpy(&p, bits + i * 4, 4);
        surface.pixels[i] = p & 0x00FFFFFF;
    }
}

void WriteColor(const Surface& surface, BYTE* bits, size_t bytes) {
    const size_t count = std::min(bytes / 4, surface.pixels.size());
    // Only whole pixels are written; the bytes of a trailing partial pixel are left as they were.
    std::memcpy(bits, surface.pixels.data(), count * 4);
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits) {
    // Only one plane with 1 or 32 bits per pixel is accepted. MakeSurface refusing the size fails
    // the same way.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiGuard guard(GdiMutex());
    SurfacePtr surface = MakeSurface(width, height, bitsPerPixel == 1, kBlack);
    if (!surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bits) {
        // Exactly one surface's worth of bytes is read from `bits`; without bits, the bitmap stays
        // black.
        const size_t bytes = ByteSize(*surface);
        if (surface->mono)
            ReadMono(*surface, static_cast<const BYTE*>(bits), bytes);
        else
            ReadColor(*surface, static_cast<const BYTE*>(bits), bytes);
    }
    return AddBitmap(std::move(surface));
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    GdiGuard guard(GdiMutex());
    bool mono = false;
    if (handle) {
        DcObject* dc = ResolveDc(handle);
        if (!dc) return nullptr;
        const Surface* target = dc->TargetSurface();
        // Only a memory DC with its own mono bitmap selected yields a mono bitmap. A null DC, a
        // window DC, or a memory DC still holding the stock bitmap yields colour.
        mono = dc->kind == DcKind::Memory && dc->state.bitmap != StockBitmap() && target && target->mono;
    }
    SurfacePtr surface = MakeSurface(width, height, mono, kBlack);
    if (!surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AddBitmap(std::move(surface));
}

LONG GetBitmapBits(HBITMAP handle, LONG bytes, LPVOID bits) {
    GdiGuard guard(GdiMutex());
    auto bitmap = ResolveBitmap(handle);
    if (!bitmap || !bits || bytes <= 0) return 0;
    const Surface& surface = *bitmap->surface;
    // The count returned is whatever fits both buffers. For example, asking for 4 bytes of a
    // 6-byte mono bitmap writes and returns 4.
    const size_t count = std::min(static_cast<size_t>(bytes), ByteSize(surface));
    if (surface.mono)
        WriteMono(surface, static_cast<BYTE*>(bits), count);
    else
        WriteColor(surface, static_cast<BYTE*>(bits), count);
    return static_cast<LONG>(count);
}

LONG SetBitmapBits(HBITMAP handle, DWORD bytes, LPCVOID bits) {
    GdiGuard guard(GdiMutex());
    auto bitmap = ResolveBitmap(handle);
    if (!bitmap || !bits) return 0;
    Surface& surface = *bitmap->surface;
    const size_t count = std::min(static_cast<size_t>(bytes), ByteSize(surface));
    if (surface.mono)
        ReadMono(surface, static_cast<const BYTE*>(bits), count);
    else
        ReadColor(surface, static_cast<const BYTE*>(bits), count);
    // The surface is reported as changed even when no byte was read.
    NoteSurfaceChanged(surface);
    return static_cast<LONG>(count);
}
