// The memo of rendered glyphs: kept whole across runs, a font file's glyphs
// dropped once that file changed, and nothing taken from a damaged file or
// one written by another FreeType or with other FreeType properties.
#include "gdi/glyph_memo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_device.h"

namespace {

namespace fs = std::filesystem;
using gdi::Glyph;
using gdi::GlyphMemo;
using gdi::GlyphSource;

// The renderer text written into the memo and compared on Load; the last test shows that any other
// text makes the kept glyphs unusable.
const std::string kFreeType = "freetype 134145; ";

// One coverage byte per pixel, width times rows; i * 37 truncated to a byte varies the values so a
// misplaced byte fails the comparison.
Glyph SomeGlyph(int advance, int width, int rows) {
    Glyph glyph;
    glyph.advance = advance;
    glyph.left = -1;
    glyph.top = rows;
    glyph.width = width;
    glyph.rows = rows;
    for (int i = 0; i < width * rows; ++i) glyph.coverage.push_back(static_cast<std::uint8_t>(i * 37));
    return glyph;
}

// Every field is compared, so a glyph kept under the wrong key or read back shifted is caught.
void ExpectSameGlyph(const Glyph* kept, const Glyph& expected) {
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->advance, expected.advance);
    EXPECT_EQ(kept->left, expected.left);
    EXPECT_EQ(kept->top, expected.top);
    EXPECT_EQ(kept->width, expected.width);
    EXPECT_EQ(kept->rows, expected.rows);
    EXPECT_EQ(kept->coverage, expected.coverage);
}

class GlyphMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(sans()) << "sans outlines";
        std::ofstream(serif()) << "serif outlines";
    }

    std::string sans() const { return scratch_.path() + "/sans.ttf"; }
    std::string serif() const { return scratch_.path() + "/serif.ttf"; }
    std::string memoPath() const { return scratch_.path() + "/cache/daybrite/glyph-memo"; }
    // A GlyphSource is file, face index, size and the synthetic bold and italic flags; SansAt
    // varies size and bold on face 0, and Serif is face 1 of the other file at size 12 with italic
    // set.
    GlyphSource SansAt(int size, bool bold = false) const { return {sans(), 0, size, bold, false}; }
    GlyphSource Serif() const { return {serif(), 1, 12, false, true}; }

    // Two sizes and a synthetic bold of one file, and a second file.
    void SaveFour() {
        // Loading from a path with no file yet gives an empty memo to add to.
        GlyphMemo memo = GlyphMemo::Load(memoPath(), kFreeType);
        memo.Add(memo.SourceId(SansAt(12)), 36, a_);
        memo.Add(memo.SourceId(SansAt(16)), 36, b_);
        memo.Add(memo.SourceId(SansAt(12, true)), 36, c_);
        memo.Add(memo.SourceId(Serif()), 7, d_);
        // grown reports that the memo holds something its file lacks, which is what makes a Save
        // worth doing.
        ASSERT_TRUE(memo.grown());
        ASSERT_TRUE(memo.Save(memoPath()));
    }

    const Glyph a_ = SomeGlyph(7, 5, 9);
    const Glyph b_ = SomeGlyph(9, 7, 12);
    const Glyph c_ = SomeGlyph(8, 6, 9);
    // With width and rows 0 there is no coverage at all, so this checks that an empty bitmap
    // survives the round trip.
    const Glyph d_ = SomeGlyph(4, 0, 0);  // a space: an advance and no pixels
    TempDevice scratch_;
};

TEST_F(GlyphMemoTest, GlyphsComeBackAsTheyWereKeptUnderTheirFaceSizeAndSynthesis) {
    SaveFour();
    GlyphMemo memo = GlyphMemo::Load(memoPath(), kFreeType);
    EXPECT_FALSE(memo.grown());
    ExpectSameGlyph(memo.Find(memo.SourceId(SansAt(12)), 36), a_);
    ExpectSameGlyph(memo.Find(memo.SourceId(SansAt(16)), 36), b_);
    ExpectSameGlyph(memo.Find(memo.SourceId(SansAt(12, true)), 36), c_);
    ExpectSameGlyph(memo.Find(memo.SourceId(Serif()), 7), d_);
    // The same source with another glyph, or the same glyph at size 13, was never kept.
    EXPECT_EQ(memo.Find(memo.SourceId(SansAt(12)), 37), nullptr);
    EXPECT_EQ(memo.Find(memo.SourceId(SansAt(13)), 36), nullptr);
    EXPECT_FALSE(memo.grown()) << "asking adds nothing to write";

    // A file that does not exist gets no source id.
    EXPECT_EQ(memo.SourceId({scratch_.path() + "/missing.ttf", 0, 12, false, false}), GlyphMemo::kNoSource);
    const int sans = memo.SourceId(SansAt(12));
    memo.Add(sans, 90, SomeGlyph(300, GlyphMemo::kMaxKeptSide + 1, 2));
    EXPECT_EQ(memo.Find(sans, 90), nullptr) << "a glyph past the size bound is not kept";
    // Four glyphs are already loaded, so of kMaxGlyphs additions the last ones pass the count
    // bound.
    for (std::uint32_t i = 0; i < GlyphMemo::kMaxGlyphs; ++i) memo.Add(sans, 1000 + i, a_);
    EXPECT_EQ(memo.Find(sans, 1000 + GlyphMemo::kMaxGlyphs - 1), nullptr) << "past the count bound";

    GlyphMemo big = GlyphMemo::Load(memoPath(), kFreeType);
    const int serif = big.SourceId(Serif());
    const Glyph large = SomeGlyph(200, GlyphMemo::kMaxKeptSide, GlyphMemo::kMaxKeptSide);
    // fit is how many largest glyphs the coverage bound holds on their own; the memo already
    // carries 45 + 84 + 54 = 183 bytes from a_, b_ and c_, so glyph fit - 2 is checked as surely
    // kept and glyph fit, the (fit + 1)-th, as refused.
    const std::uint32_t fit = GlyphMemo::kMaxCoverageBytes / large.coverage.size();
    for (std::uint32_t i = 0; i <= fit; ++i) big.Add(serif, 100 + i, large);
    EXPECT_NE(big.Find(serif, 100 + fit - 2), nullptr);
    EXPECT_EQ(big.Find(serif, 100 + fit), nullptr) << "past the bound on pixels";
}

TEST_F(GlyphMemoTest, AChangedFontFileLosesItsGlyphsAndNoOtherFile) {
    SaveFour();
    // Appending bytes changes the sans file, so its glyphs at every size and synthesis lose their
    // identity while the serif file keeps its own.
    std::ofstream(sans(), std::ios::app) << " hinted anew";
    GlyphMemo memo = GlyphMemo::Load(memoPath(), kFreeType);
    EXPECT_EQ(memo.Find(memo.SourceId(SansAt(12)), 36), nullptr);
    EXPECT_EQ(memo.Find(memo.SourceId(SansAt(16)), 36), nullptr);
    ExpectSameGlyph(memo.Find(memo.SourceId(Serif()), 7), d_);
    // The new identity alone makes the loaded memo differ from its file.
    EXPECT_TRUE(memo.grown()) << "the new identity is written back";

    // Glyphs of the changed file rendered again are kept under its new identity.
    memo.Add(memo.SourceId(SansAt(12)), 36, b_);
    ASSERT_TRUE(memo.Save(memoPath()));
    GlyphMemo again = GlyphMemo::Load(memoPath(), kFreeType);
    ExpectSameGlyph(again.Find(again.SourceId(SansAt(12)), 36), b_);
}

TEST_F(GlyphMemoTest, ADamagedFileOrAnotherRenderersIsNoMemo) {
    SaveFour();
    std::ifstream in(memoPath(), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string otherMagic = whole;
    // Byte 7 is the last byte of the 8-byte magic.
    otherMagic[7] = '2';
    std::string hugeCount = whole;
    // The source count follows the 8-byte magic, four more bytes and the renderer text; setting
    // the count's first byte to 0xFF and its fourth to 0x7F makes a count that no file of this
    // size could hold.
    const size_t sourceCount = 8 + 4 + kFreeType.size();  // after the magic and the renderer
    hugeCount[sourceCount] = '\xFF';
    hugeCount[sourceCount + 3] = '\x7F';
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"another format", otherMagic},
        {"cut short", whole.substr(0, whole.size() - 3)},
        {"bytes past the end", whole + "x"},
        {"an impossible count", hugeCount},
    };
    for (const auto& [what, bytes] : damaged) {
        std::ofstream(memoPath(), std::ios::binary | std::ios::trunc) << bytes;
        GlyphMemo memo = GlyphMemo::Load(memoPath(), kFreeType);
        // Each damaged file must yield nothing, not even the serif glyph that the whole file
        // holds.
        EXPECT_EQ(memo.Find(memo.SourceId(Serif()), 7), nullptr) << what;
    }
    std::ofstream(memoPath(), std::ios::binary | std::ios::trunc) << whole;
    // One renderer differs only in its number, the other adds a property after the same text; both
    // must find nothing.
    for (const std::string& renderer : {std::string("freetype 134146; "), kFreeType + "truetype:interpreter-version=35"}) {
        GlyphMemo other = GlyphMemo::Load(memoPath(), renderer);
        EXPECT_EQ(other.Find(other.SourceId(Serif()), 7), nullptr) << "written by another FreeType: " << renderer;
    }
    // An empty path leaves nowhere to write, so Save fails.
    EXPECT_FALSE(GlyphMemo::Load(memoPath(), kFreeType).Save("")) << "no place, no file";
}

}  // namespace
