// BitBlt and StretchBlt with any ternary raster operation. The pattern is the
// destination's brush. Between monochrome and colour surfaces the source is
// converted as the platform does: colour to mono by the source's background
// colour, mono to colour through the destination's text and background colours.
#include <algorithm>
#include <vector>

#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/raster.h"
#include "gdi/record.h"
#include "gdi/rect_math.h"
#include "platform/kernel.h"

using namespace gdi;

namespace {

// The table is the rop's truth table. Bit index P·4 + S·2 + D is set when that input combination
// yields 1, and the result ORs together the minterms of the set bits, bitwise across the pixel.
// For SRCCOPY, 0xCC sets indices 2, 3, 6 and 7, which gives exactly S. The mask clears the top
// byte that the complements set.
Pixel ApplyRop(unsigned table, Pixel pattern, Pixel source, Pixel dest) {
    Pixel result = 0;
    for (unsigned index = 0; index < 8; ++index) {
        if (!((table >> index) & 1)) continue;
        const Pixel p = (index & 4) ? pattern : ~pattern;
        const Pixel s = (index & 2) ? source : ~source;
        const Pixel d = (index & 1) ? dest : ~dest;
        result |= p & s & d;
    }
    return result & 0x00FFFFFF;
}

// 0xCC picks the entries with S = 1, and the shift aligns them with 0x33's S = 0 entries. If they
// match, S does not matter. For PATCOPY, 0xF0 gives 0x30 on both sides (no source); for SRCCOPY,
// 0xCC gives 0x33 against 0 (source needed).
bool NeedsSource(unsigned table) { return ((table & 0xCC) >> 2) != (table & 0x33); }

struct BlitSource {
    const Surface* surface = nullptr;
    // When source and destination are one surface, reading from this snapshot keeps an overlapping
    // blit from reading pixels it has already overwritten.
    std::vector<Pixel> copy;  // when source and destination share a surface
    int copyLeft = 0, copyTop = 0, copyWidth = 0;
    bool fromMonoToColor = false;
    bool fromColorToMono = false;
    Pixel srcBk = 0;
    Pixel dstBk = 0;
    Pixel dstText = 0;

    // Unconverted pixels from (x, y) on; both surfaces share one format.
    const Pixel* RawAt(int x, int y) const {
        // These are unconverted pixels, so this is used only on the plain-copy path, which
        // excludes any mono/colour conversion.
        return copy.empty() ? surface->Row(y) + x
                            : copy.data() + static_cast<size_t>(y - copyTop) * copyWidth + (x - copyLeft);
    }

    Pixel Read(int x, int y) const {
        Pixel p =
            copy.empty() ? surface->At(x, y) : copy[static_cast<size_t>(y - copyTop) * copyWidth + (x - copyLeft)];
        // Colour to mono gives white where the pixel equals the source's background colour and
        // black elsewhere. Mono to colour maps white to the destination's background colour and
        // black to its text colour.
        if (fromColorToMono) return p == srcBk ? kWhite : kBlack;
        if (fromMonoToColor) return p == kWhite ? dstBk : dstText;
        return p;
    }
};

BlitSource PrepareSource(const DcObject* src, const DcObject& dst, const Surface* target, const RECT& sourceArea) {
    BlitSource source;
    // With no source DC, or no surface on either side, the returned source stays empty and
    // unconverted.
    if (!src) return source;
    source.surface = src->TargetSurface();
    if (!source.surface || !target) return source;
    source.fromColorToMono = target->mono && !source.surface->mono;
    source.fromMonoToColor = !target->mono && source.surface->mono;
    source.srcBk = PixelFromColor(src->state.bkColor);
    source.dstBk = PixelFromColor(dst.state.bkColor);
    source.dstText = PixelFromColor(dst.state.textColor);
    // The snapshot covers sourceBounds, which Blit sets to the whole source surface.
    if (source.surface == target && !RectEmpty(sourceArea)) {
        source.copyLeft = sourceArea.left;
        source.copyTop = sourceArea.top;
        source.copyWidth = sourceArea.right - sourceArea.left;
        for (int y = sourceArea.top; y < sourceArea.bottom; ++y)
            source.copy.insert(source.copy.end(), source.surface->Row(y) + sourceArea.left,
                               source.surface->Row(y) + sourceArea.right);
    }
    return source;
}

struct BlitArgs {
    int x, y, width, height;
    int srcX, srcY, srcWidth, srcHeight;
    DWORD rop;
};

BOOL Blit(const char* call, HDC dstHandle, HDC srcHandle, const BlitArgs& a) {
    GdiGuard guard(GdiMutex());
    DcObject* dst = ResolveDc(dstHandle);
    if (!dst) return FALSE;
    // The table is the rop's third byte: SRCCOPY 0x00CC0020 gives 0xCC.
    const unsigned table = (a.rop >> 16) & 0xFF;
    DcObject* src = nullptr;
    // The source DC is resolved only when the rop uses it, so a pattern-only rop succeeds with any
    // source handle.
    if (NeedsSource(table)) {
        src = ResolveDc(srcHandle);
        if (!src) return FALSE;
    }
    if (a.width < 0 || a.height < 0 || a.srcWidth < 0 || a.srcHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A call is recorded before the zero-size exit, so empty blits still appear in the record.
    if (ShouldRecord(dstHandle)) {
        GdiRecord record = MakeRecord(call, *dst);
        SetRecordRect(record, *dst, RECT{a.x, a.y, a.x + a.width, a.y + a.height});
        record.sourceDc = srcHandle;
        record.source = POINT{a.srcX, a.srcY};
        record.flags = a.rop;
        AddRecord(std::move(record));
    }
    // A zero-size blit succeeds without drawing. The source size matters only when a source is
    // used.
    if (a.width == 0 || a.height == 0 || (src && (a.srcWidth == 0 || a.srcHeight == 0))) return TRUE;

    Canvas canvas = CanvasOf(*dst);
    if (canvas.Empty()) return TRUE;
    const RECT wholeDestination = canvas.ToDevice(RECT{a.x, a.y, a.x + a.width, a.y + a.height});
    if (RectEmpty(Intersect(wholeDestination, canvas.clip))) return TRUE;
    const POINT dOrigin = canvas.ToDevice(POINT{a.x, a.y});
    POINT sOrigin{0, 0};
    RECT sourceBounds{0, 0, 0, 0};
    if (src && src->TargetSurface()) {
        const POINT o = src->Origin();
        // Source coordinates are shifted by the source DC's origin, which puts them in its
        // surface's pixels.
        sOrigin = POINT{a.srcX + o.x, a.srcY + o.y};
        sourceBounds = RECT{0, 0, src->TargetSurface()->width, src->TargetSurface()->height};
    }
    const BlitSource source = PrepareSource(src, *dst, canvas.surface, sourceBounds);
    // The pattern is the brush's single colour; with no brush or a null brush it is 0.
    const Pixel pattern =
        dst->state.brushObject && !dst->state.brushObject->IsNull() ? PixelFromColor(dst->state.brushObject->color) : 0;
    const bool plainCopy = a.rop == SRCCOPY && a.width == a.srcWidth && a.height == a.srcHeight &&
                           !source.fromColorToMono && !source.fromMonoToColor;

    canvas.ForEachPiece([&](const RECT& piece) {
        const RECT destination = Intersect(wholeDestination, piece);
        for (int y = destination.top; y < destination.bottom; ++y) {
            // The 64-bit product keeps large sizes from overflowing. Scaling uses nearest row by
            // integer division: with height 10 and srcHeight 20, destination row 3 reads source
            // row 6. Rows outside the source keep the destination's pixels.
            const long long sy = sOrigin.y + static_cast<long long>(y - dOrigin.y) * a.srcHeight / a.height;
            if (src && (sy < sourceBounds.top || sy >= sourceBounds.bottom)) continue;
            Pixel* row = canvas.surface->Row(y);
            int first = destination.left, last = destination.right;  // [first, last)
            if (plainCopy) {
                // 1:1 copy: the source columns that exist, copied as one run.
                first = std::max<long long>(first, dOrigin.x - sOrigin.x + sourceBounds.left);
                last = std::min<long long>(last, dOrigin.x - sOrigin.x + sourceBounds.right);
                if (first < last) {
                    const Pixel* from = source.RawAt(sOrigin.x + (first - dOrigin.x), static_cast<int>(sy));
                    std::copy(from, from + (last - first), row + first);
                }
                continue;
            }
            for (int x = first; x < last; ++x) {
                Pixel s = 0;
                if (src) {
                    const long long sx = sOrigin.x + static_cast<long long>(x - dOrigin.x) * a.srcWidth / a.width;
                    // A column outside the source leaves that destination pixel untouched.
                    if (sx < sourceBounds.left || sx >= sourceBounds.right) continue;
                    s = source.Read(static_cast<int>(sx), static_cast<int>(sy));
                }
                row[x] = canvas.surface->Store(ApplyRop(table, pattern, s, row[x]));
            }
        }
    });
    Finish(canvas);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    // The source size equals the destination size, so scaling is the identity and SRCCOPY can take
    // the plain-copy path.
    return Blit("BitBlt", dst, src, BlitArgs{x, y, width, height, srcX, srcY, width, height, rop});
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop) {
    return Blit("StretchBlt", dst, src, BlitArgs{x, y, width, height, srcX, srcY, srcWidth, srcHeight, rop});
}
