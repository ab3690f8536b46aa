/*
 * Draws a picture onto every visible piece of a canvas, mapping each destination pixel back to a
 * source pixel by nearest neighbour and choosing its colour from the mask mode and the optional
 * background.
 */
#include "gdi/image_draw.h"

#include "gdi/rect_math.h"

namespace gdi {

void DrawImage(Canvas& canvas, POINT at, const ImageView& image, int drawWidth, int drawHeight, MaskMode mode,
               const Pixel* background) {
    if (canvas.Empty() || image.width < 1 || image.height < 1 || drawWidth < 1 || drawHeight < 1) return;
    const RECT whole{at.x, at.y, at.x + drawWidth, at.y + drawHeight};
    canvas.ForEachPiece([&](const RECT& piece) {
        const RECT area = Intersect(whole, piece);
        for (int y = area.top; y < area.bottom; ++y) {
            // Integer scaling that rounds toward zero, widened to avoid overflow: an image 16 rows
            // high drawn 32 high maps destination rows 0 and 1 to source row 0, and rows 2 and 3
            // to row 1.
            const int sy = static_cast<int>(static_cast<long long>(y - at.y) * image.height / drawHeight);
            Pixel* row = canvas.surface->Row(y);
            for (int x = area.left; x < area.right; ++x) {
                const int sx = static_cast<int>(static_cast<long long>(x - at.x) * image.width / drawWidth);
                const size_t index = static_cast<size_t>(sy) * image.stride + sx;
                const bool opaque = !image.opaque || image.opaque[index];
                Pixel out;
                if (mode == MaskMode::IgnoreMask) {
                    out = image.pixels[index];
                } else if (opaque) {
                    out = mode == MaskMode::MaskOnly ? kBlack : image.pixels[index];
                } else if (background) {
                    out = mode == MaskMode::MaskOnly ? kWhite : *background;
                } else {
                    // A transparent pixel with no background leaves the canvas as it was.
                    continue;
                }
                row[x] = canvas.surface->Store(out);
            }
        }
    });
}

}  // namespace gdi
