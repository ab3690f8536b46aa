// The font behind an HFONT: its LOGFONTW, the face it resolved to, the cell
// metrics GDI reports and the glyphs. Equal fonts (same file, size and
// synthesis) share one FaceInstance, which owns a size of its file's one
// FT_Face and caches every glyph it has rendered, so deleting and
// re-creating fonts costs nothing. A character its file lacks is drawn from
// a fallback font (font_fallback.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace gdi {

// A rendered glyph: 8-bit coverage, `left`/`top` from the pen position on
// the baseline (top upwards), and the advance in whole pixels.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

struct SizeDeleter {
    void operator()(FT_SizeRec_* size) const;
};
using SizePtr = std::unique_ptr<FT_SizeRec_, SizeDeleter>;

// Every GDI call holds the GDI lock, so the instances of one face never
// render at once: each makes its own size the face's active one.
class FaceInstance {
public:
    // `memoSource`: the glyph memo's number for this face, size and synthesis.
    FaceInstance(std::shared_ptr<FT_FaceRec_> face, SizePtr size, bool syntheticBold, bool syntheticItalic,
                 int memoSource);
    const Glyph& GetGlyph(char32_t codePoint);
    FT_FaceRec_* face() const { return face_.get(); }

private:
    Glyph Render(char32_t codePoint);
    // With FreeType; false when it could not render the glyph whole.
    bool RenderIndex(unsigned index, Glyph& glyph);
    std::shared_ptr<FaceInstance> FallbackFor(char32_t codePoint) const;

    std::shared_ptr<FT_FaceRec_> face_;
    SizePtr size_;  // declared after the face: done before it
    bool syntheticBold_;
    bool syntheticItalic_;
    int memoSource_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 1;  // below the baseline
    int strikeOffset = 0;     // above the baseline
    int lineThickness = 1;
};

class Font {
public:
    // nullptr when no face can be loaded.
    static std::shared_ptr<Font> Create(const LOGFONTW& logFont);

    const LOGFONTW& logFont() const { return logFont_; }
    const std::u16string& requestedFace() const { return requestedFace_; }
    const std::u16string& family() const { return family_; }
    const FontMetrics& metrics() const { return metrics_; }
    const Glyph& GetGlyph(char32_t codePoint) { return face_->GetGlyph(codePoint); }
    int Advance(char32_t codePoint) { return GetGlyph(codePoint).advance; }

private:
    LOGFONTW logFont_{};
    std::u16string requestedFace_;
    std::u16string family_;
    std::shared_ptr<FaceInstance> face_;
    FontMetrics metrics_;
};

std::shared_ptr<Font> ResolveFont(const void* handle);
// The FreeType library's version, major * 65536 + minor * 256 + patch.
std::uint32_t FreeTypeVersion();
HFONT AddFont(std::shared_ptr<Font> font);

}  // namespace gdi
