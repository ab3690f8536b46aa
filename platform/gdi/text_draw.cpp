/*
 * Draws one run of UTF-16 text onto a canvas and returns its width. DrawRun works out the width
 * first, from the dx overrides or from the font, because the opaque background box and the
 * full-width rules need it before any glyph is placed. It then walks the text one code point at a
 * time, blending each glyph's coverage at the pen through DrawGlyph and moving the pen by the same
 * advance. The underline, the strikeout and the mnemonic underline follow.
 */
#include "gdi/text_draw.h"

#include <algorithm>

#include "gdi/rect_math.h"
#include "gdi/text_layout.h"
#include "gdi/utf.h"

namespace gdi {
namespace {

void DrawGlyph(Canvas& canvas, const Glyph& glyph, int penX, int baseline, Pixel color) {
    const int left = penX + glyph.left;
    const int top = baseline - glyph.top;
    const RECT box = Intersect(RECT{left, top, left + glyph.width, top + glyph.rows}, canvas.clip);
    for (int y = box.top; y < box.bottom; ++y) {
        // Coverage holds width bytes per row, and clipping only trims the box, so row and column
        // are taken relative to the unclipped glyph corner (top, left).
        const std::uint8_t* coverage = glyph.coverage.data() + static_cast<size_t>(y - top) * glyph.width;
        for (int x = box.left; x < box.right; ++x) BlendDevicePixel(canvas, x, y, color, coverage[x - left]);
    }
}

void DrawRule(Canvas& canvas, int x0, int x1, int y, int thickness, Pixel color) {
    FillDeviceRect(canvas, RECT{x0, y, x1, y + thickness}, color);
}

}  // namespace

int DrawRun(Canvas& canvas, Font& font, int x, int top, std::u16string_view text, const RunStyle& style) {
    const FontMetrics& m = font.metrics();
    const int baseline = top + m.ascent;
    int width = 0;
    if (style.dx) {
        for (size_t i = 0; i < text.size(); ++i) width += style.dx[i];
    } else {
        width = MeasureText(font, text, style.tabWidth);
    }
    if (style.opaque) FillDeviceRect(canvas, RECT{x, top, x + width, top + m.height}, style.background);

    int pen = x;
    int underlineFrom = 0, underlineTo = 0;
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        const char32_t cp = DecodeAt(text, i, &units);
        int advance = CharAdvance(font, cp, pen - x, style.tabWidth);
        if (style.dx) {
            advance = 0;
            for (size_t k = 0; k < units; ++k) advance += style.dx[i + k];
        }
        if (cp != U'\t') DrawGlyph(canvas, font.GetGlyph(cp), pen, baseline, style.text);
        // underlineIndex is matched against the first UTF-16 unit of a code point, so for a
        // surrogate pair it marks the whole pair's advance.
        if (static_cast<int>(i) == style.underlineIndex) {
            underlineFrom = pen;
            underlineTo = pen + advance;
        }
        pen += advance;
        i += units;
    }
    const LOGFONTW& lf = font.logFont();
    // Keep the underline inside the cell so it never touches the next line.
    const int underlineY = std::min(baseline + m.underlineOffset, top + m.height - m.lineThickness);
    if (lf.lfUnderline) DrawRule(canvas, x, x + width, underlineY, m.lineThickness, style.text);
    if (lf.lfStrikeOut) DrawRule(canvas, x, x + width, baseline - m.strikeOffset, m.lineThickness, style.text);
    // The mnemonic underline is drawn only when the font does not already underline the whole run.
    if (underlineTo > underlineFrom && !lf.lfUnderline)
        DrawRule(canvas, underlineFrom, underlineTo, underlineY, m.lineThickness, style.text);
    return width;
}

}  // namespace gdi
