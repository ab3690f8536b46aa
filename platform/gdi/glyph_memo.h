// Glyphs rendered in earlier runs. The first glyph of each size runs the
// font's hinting programs, and every glyph its own: most of a host's start
// goes to text it drew the same way last time. The memo keeps each glyph with
// the identity of its font file (device, inode, size and time), and a glyph
// is taken from it only while that file, and the FreeType version and the
// properties set for it ($FREETYPE_PROPERTIES), are as they were. Written at
// exit, when the run rendered glyphs the memo lacked.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "gdi/font.h"

namespace gdi {

// What a glyph's pixels depend on besides the glyph: the face, its pixel
// size and the synthesis applied.
struct GlyphSource {
    std::string path;
    int faceIndex = 0;
    int pixelSize = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

class GlyphMemo {
public:
    static constexpr int kNoSource = -1;

    // The memo at `path` when it is whole and was written by the same
    // `renderer` (FreeType's version and settings, as Renderer() gives them);
    // an empty memo otherwise (a source whose file changed is dropped later,
    // when it is asked for).
    static GlyphMemo Load(const std::string& path, const std::string& renderer);

    // The number under which the glyphs of `source` are kept, or kNoSource
    // when its file cannot be read. A source whose file is not as the memo
    // knew it loses its glyphs here.
    int SourceId(const GlyphSource& source);
    // Null when the memo holds no such glyph.
    const Glyph* Find(int source, std::uint32_t glyphIndex) const;
    // Large glyphs, and new ones past kMaxGlyphs or kMaxCoverageBytes of
    // pixels in all, are not kept.
    void Add(int source, std::uint32_t glyphIndex, const Glyph& glyph);
    static constexpr size_t kMaxGlyphs = 16384;
    static constexpr int kMaxKeptSide = 256;
    static constexpr size_t kMaxCoverageBytes = 16 << 20;

    bool grown() const { return grown_; }
    // Written whole under a temporary name, then renamed over `path`.
    bool Save(const std::string& path) const;

private:
    struct Source {
        GlyphSource key;
        std::string identity;  // of the file, as Observe() reads it
        bool checked = false;
    };
    using SourceKey = std::tuple<std::string, int, int, bool, bool>;
    static SourceKey KeyOf(const GlyphSource& source);
    static std::uint64_t GlyphKey(int source, std::uint32_t glyphIndex);

    std::string renderer_;
    std::vector<Source> sources_;
    std::map<SourceKey, int> sourceIds_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    size_t coverageBytes_ = 0;
    bool grown_ = false;
};

// What, besides the font files, decides how glyphs come out: FreeType's
// version and $FREETYPE_PROPERTIES.
std::string GlyphRenderer();

// The memo's place: $XDG_CACHE_HOME/daybrite/glyph-memo, else under
// ~/.cache; empty when neither is known.
std::string GlyphMemoPath();

// The process's memo, read on first use (PrepareGlyphMemo reads it ahead)
// and saved at exit when it grew. Safe from any thread.
void PrepareGlyphMemo();
int GlyphMemoSource(const GlyphSource& source);  // GlyphMemo::SourceId
// The kept glyph into *glyph; false when the memo has none.
bool FindMemoGlyph(int source, std::uint32_t glyphIndex, Glyph* glyph);
void AddMemoGlyph(int source, std::uint32_t glyphIndex, const Glyph& glyph);

}  // namespace gdi
