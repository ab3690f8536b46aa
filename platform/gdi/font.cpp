/*
 * Builds fonts from a LOGFONTW with FreeType: MatchFontFile picks a file, SharedFace opens each
 * file once, OpenInstance turns lfHeight into a pixel size, and InstanceAtSize makes one
 * FaceInstance per file, size and synthetic style. ComputeMetrics then derives GDI-style metrics
 * from the instance. Glyphs are rendered on first use per instance, looking in the glyph memo
 * before asking FreeType, and a character the face lacks is taken from another matching file at
 * the same pixel size. The face and instance caches are process-wide maps that are never freed.
 */
#include "gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "gdi/font_fallback.h"
#include "gdi/font_match.h"
#include "gdi/glyph_memo.h"
#include "gdi/object_table.h"

namespace gdi {
namespace {

// Used when lfHeight is 0, and treated like a positive cell height.
constexpr int kDefaultCellHeight = 13;
constexpr int kMaxPixelSize = 2048;

FT_Library Library() {
    // Never released: faces may outlive any static destructor order.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        // Null when FreeType fails to start; callers test for it.
        return FT_Init_FreeType(&created) == 0 ? created : nullptr;
    }();
    return library;
}

// The vertical extent GDI treats as the cell: the OS/2 Windows metrics where
// present, otherwise the horizontal header's.
void CellUnits(FT_Face face, double* ascent, double* descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Skips the OS/2 values when the table is absent, its version is 0xFFFF, or both Windows
    // extents are zero.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascent = os2->usWinAscent;
        *descent = os2->usWinDescent;
    } else {
        *ascent = face->ascender;
        *descent = -face->descender;
    }
    // A last resort so the later divisions by ascent plus descent never divide by zero: 80% and
    // 20% of the em.
    if (*ascent + *descent <= 0) {
        *ascent = face->units_per_EM * 0.8;
        *descent = face->units_per_EM * 0.2;
    }
}

struct FileUnits {
    double ascent = 0;
    double descent = 0;
    double unitsPerEm = 0;
};

// One face per file, opened once: opening parses the file's tables, while a
// size only scales them. Null for a file that is not a scalable font.
std::shared_ptr<FT_FaceRec_> SharedFace(const FontFile& file) {
    static auto* cache = new std::map<std::pair<std::string, int>, std::shared_ptr<FT_FaceRec_>>;
    const auto key = std::make_pair(file.path, file.index);
    // A failed open is cached as null as well, so a bad file is not parsed again.
    if (auto it = cache->find(key); it != cache->end()) return it->second;
    std::shared_ptr<FT_FaceRec_> face;
    FT_Library library = Library();
    FT_Face raw = nullptr;
    if (library && FT_New_Face(library, file.path.c_str(), file.index, &raw) == 0) {
        face.reset(raw, [](FT_Face opened) { FT_Done_Face(opened); });
        // Bitmap-only or zero-em faces are dropped, since all sizing below is done in em units.
        if (!FT_IS_SCALABLE(raw) || raw->units_per_EM == 0) face.reset();
    }
    cache->emplace(key, face);
    return face;
}

std::optional<FileUnits> UnitsOf(const FontFile& file) {
    const std::shared_ptr<FT_FaceRec_> face = SharedFace(file);
    if (!face) return std::nullopt;
    FileUnits units;
    CellUnits(face.get(), &units.ascent, &units.descent);
    units.unitsPerEm = face->units_per_EM;
    return units;
}

using InstanceKey = std::tuple<std::string, int, int, bool, bool>;

std::shared_ptr<FaceInstance> InstanceAtSize(const FontFile& file, int size);

std::shared_ptr<FaceInstance> OpenInstance(const FontFile& file, LONG lfHeight, int* pixelSize) {
    const auto units = UnitsOf(file);
    if (!units) return nullptr;
    const LONG cell = lfHeight == 0 ? kDefaultCellHeight : lfHeight;
    const double em =
        cell > 0 ? cell * units->unitsPerEm / (units->ascent + units->descent) : -static_cast<double>(cell);
    const int size = std::clamp(static_cast<int>(std::lround(em)), 1, kMaxPixelSize);
    *pixelSize = size;
    return InstanceAtSize(file, size);
}

std::shared_ptr<FaceInstance> InstanceAtSize(const FontFile& file, int size) {
    static auto* cache = new std::map<InstanceKey, std::shared_ptr<FaceInstance>>;
    // The synthetic flags are part of the key because the same file at the same size renders
    // differently with them.
    const InstanceKey key{file.path, file.index, size, file.syntheticBold, file.syntheticItalic};
    if (auto it = cache->find(key); it != cache->end()) return it->second;
    std::shared_ptr<FT_FaceRec_> face = SharedFace(file);
    FT_Size raw = nullptr;
    // Each instance has its own FT_Size on the shared face, so instances at different sizes do not
    // disturb one another; RenderIndex reactivates it before every load.
    if (!face || FT_New_Size(face.get(), &raw) != 0) return nullptr;
    SizePtr scale(raw);
    // On failure the SizePtr already owns the size, so it is freed on return.
    if (FT_Activate_Size(raw) != 0 || FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(size)) != 0)
        return nullptr;
    const int memoSource = GlyphMemoSource({file.path, file.index, size, file.syntheticBold, file.syntheticItalic});
    auto instance = std::make_shared<FaceInstance>(std::move(face), std::move(scale), file.syntheticBold,
                                                   file.syntheticItalic, memoSource);
    cache->emplace(key, instance);
    return instance;
}

FontMetrics ComputeMetrics(FaceInstance& instance, LONG lfHeight, int pixelSize) {
    FT_Face face = instance.face();
    double ascentUnits = 0, descentUnits = 0;
    CellUnits(face, &ascentUnits, &descentUnits);
    FontMetrics m;
    const LONG cell = lfHeight == 0 ? kDefaultCellHeight : lfHeight;
    if (cell > 0) {
        // A cell height is honoured exactly; the ascent takes its share.
        m.height = cell;
        // With cell 16 and units 1854/434 the ascent is lround(12.96) = 13 and the descent 3.
        m.ascent = static_cast<int>(std::lround(cell * ascentUnits / (ascentUnits + descentUnits)));
        m.descent = m.height - m.ascent;
    } else {
        // For a negative height the height is the sum of the rounded parts, so it may differ from
        // the pixel size.
        const double scale = static_cast<double>(pixelSize) / face->units_per_EM;
        m.ascent = static_cast<int>(std::lround(ascentUnits * scale));
        m.descent = static_cast<int>(std::lround(descentUnits * scale));
        m.height = m.ascent + m.descent;
    }
    // The room above the em inside the cell; never below zero.
    m.internalLeading = std::max(0, m.height - pixelSize);
    // Renders (or fetches) 'x' to take its advance as the average width.
    m.aveCharWidth = instance.GetGlyph(U'x').advance;
    const double scale = static_cast<double>(pixelSize) / face->units_per_EM;
    m.maxCharWidth = std::max(m.aveCharWidth, static_cast<int>(std::lround(face->max_advance_width * scale)));
    m.lineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    // underline_position is negative below the baseline, so it is negated into a downward offset.
    m.underlineOffset = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Without a usable OS/2 strikeout position, a quarter of the em is used.
    const double strike = os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition
                                                                                       : face->units_per_EM * 0.25;
    m.strikeOffset = std::max(1, static_cast<int>(std::lround(strike * scale)));
    return m;
}

}  // namespace

void SizeDeleter::operator()(FT_SizeRec_* size) const {
    if (size) FT_Done_Size(size);
}

FaceInstance::FaceInstance(std::shared_ptr<FT_FaceRec_> face, SizePtr size, bool syntheticBold, bool syntheticItalic,
                           int memoSource)
    : face_(std::move(face)),
      size_(std::move(size)),
      syntheticBold_(syntheticBold),
      syntheticItalic_(syntheticItalic),
      memoSource_(memoSource) {}

const Glyph& FaceInstance::GetGlyph(char32_t codePoint) {
    auto it = glyphs_.find(codePoint);
    // The first request renders; later ones return the stored glyph.
    if (it == glyphs_.end()) it = glyphs_.emplace(codePoint, Render(codePoint)).first;
    return it->second;
}

// The same size, weight and slant in a font that has the character; null
// when none does (the missing-glyph box is drawn then).
std::shared_ptr<FaceInstance> FaceInstance::FallbackFor(char32_t codePoint) const {
    FT_Face face = face_.get();
    // Style comes from the synthetic flags or the face's own flags, so the fallback matches what
    // this face draws.
    const bool bold = syntheticBold_ || (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool italic = syntheticItalic_ || (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    const auto file = MatchFontFileFor(codePoint, bold, italic);
    if (!file) return nullptr;
    // y_ppem carries this instance's pixel size over to the other file.
    auto other = InstanceAtSize(*file, size_->metrics.y_ppem);
    // A match that resolves to this same face is refused; rendering through it would call back
    // into this lookup without end.
    return other && other->face() != face ? other : nullptr;
}

Glyph FaceInstance::Render(char32_t codePoint) {
    FT_Face face = face_.get();
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Space and control characters never look for a fallback; with index 0 they render this face's
    // missing glyph.
    if (index == 0 && codePoint > U' ') {
        if (auto other = FallbackFor(codePoint)) return other->GetGlyph(codePoint);
    }
    Glyph glyph;
    // The memo is keyed by source and glyph index and only gains glyphs that rendered; a failed
    // render returns a default Glyph.
    if (FindMemoGlyph(memoSource_, index, &glyph)) return glyph;
    if (RenderIndex(index, glyph)) AddMemoGlyph(memoSource_, index, glyph);
    return glyph;
}

bool FaceInstance::RenderIndex(unsigned index, Glyph& glyph) {
    FT_Face face = face_.get();
    // The size is activated first because the face is shared by instances of other sizes;
    // NO_BITMAP forces outlines so emboldening, slanting and scaling apply.
    if (FT_Activate_Size(size_.get()) != 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (syntheticBold_) FT_GlyphSlot_Embolden(slot);
    if (syntheticItalic_) FT_GlyphSlot_Oblique(slot);
    // Rounds 26.6 fixed point to pixels: 672 (10.5 px) becomes (672 + 32) >> 6 = 11.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            // Mono bitmaps are one bit per pixel, most significant bit first, widened to 0 or 255;
            // gray bytes are used as they are.
            const unsigned value = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = static_cast<std::uint8_t>(value);
        }
    }
    return true;
}

std::shared_ptr<Font> Font::Create(const LOGFONTW& logFont) {
    auto font = std::make_shared<Font>();
    font->logFont_ = logFont;
    // Forces the face name to end inside the array, whatever the caller passed.
    font->logFont_.lfFaceName[LF_FACESIZE - 1] = 0;
    font->requestedFace_ = font->logFont_.lfFaceName;
    // Weights from FW_SEMIBOLD up ask for a bold file.
    const bool bold = logFont.lfWeight >= FW_SEMIBOLD;
    const auto file = MatchFontFile(font->requestedFace_, bold, logFont.lfItalic != 0);
    // Null when no file matches or it cannot be opened at a size.
    if (!file) return nullptr;
    int pixelSize = 0;
    font->face_ = OpenInstance(*file, logFont.lfHeight, &pixelSize);
    if (!font->face_) return nullptr;
    font->family_ = file->family;
    font->metrics_ = ComputeMetrics(*font->face_, logFont.lfHeight, pixelSize);
    return font;
}

std::uint32_t FreeTypeVersion() {
    FT_Int major = 0, minor = 0, patch = 0;
    if (FT_Library library = Library()) FT_Library_Version(library, &major, &minor, &patch);
    // Packs major, minor and patch into bytes: 2.13.2 becomes 0x020D02.
    return static_cast<std::uint32_t>(major) << 16 | static_cast<std::uint32_t>(minor) << 8 |
           static_cast<std::uint32_t>(patch);
}

// Get checks the kind, so a handle of another object kind gives null.
std::shared_ptr<Font> ResolveFont(const void* handle) { return Objects().Get<Font>(handle, ObjectKind::Font); }

HFONT AddFont(std::shared_ptr<Font> font) {
    return static_cast<HFONT>(Objects().Add(ObjectKind::Font, std::move(font)));
}

}  // namespace gdi
