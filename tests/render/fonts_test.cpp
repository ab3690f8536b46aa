// The font table: which LOGFONT each size class and style asks for, that
// eleven objects cover all of them, and their lifetimes.
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi.h"
#include "plugin/render/fonts.h"
#include "render/render_fixture.h"

namespace {

// Each test starts with the font table created by SetUp, and TearDown deletes it afterwards, so
// the lifetime test's own DeleteFonts and CreateFonts calls must leave the table in a state that
// TearDown can delete again.
class RenderFonts : public ::testing::Test {
protected:
    void SetUp() override { CreateFonts(); }
    void TearDown() override { DeleteFonts(); }
};

// GetObjectW returns the number of bytes it wrote, so any other count fails the expectation; the
// zero-initialised LOGFONTW is still returned, and the later field checks then fail too.
LOGFONTW Describe(HFONT font) {
    LOGFONTW logFont{};
    EXPECT_EQ(GetObjectW(font, sizeof(logFont), &logFont), static_cast<int>(sizeof(logFont)));
    return logFont;
}

}  // namespace

TEST_F(RenderFonts, SizeClassesAndStyles) {
    struct Case {
        int sizeClass;
        int style;
        LONG height;
        LONG weight;
        bool italic;
        bool strikeOut;
    };
    // Each row gives a size class, a style and the height, weight, italic and strikeout the font
    // must have. For example, class 1 style 4 is 13 pixels, weight 400, italic and struck out.
    // Rows with style -1 or 9, class 6 or class -1 pin down what out-of-range requests get.
    const Case cases[] = {
        {0, 0, 14, 400, false, false}, {0, 1, 14, 700, false, false}, {0, 4, 14, 700, false, false},
        {1, 0, 13, 400, false, false}, {1, 1, 13, 700, false, false}, {1, 2, 13, 400, true, false},
        {1, 3, 13, 400, false, true},  {1, 4, 13, 400, true, true},   {1, 5, 13, 700, false, false},
        {1, -1, 13, 700, false, false}, {2, 0, 13, 400, false, false}, {2, 2, 13, 700, false, false},
        {3, 0, 12, 400, false, false}, {3, 3, 12, 700, false, false}, {4, 0, 12, 400, false, false},
        {4, 2, 12, 700, false, false}, {5, 0, 11, 400, false, false}, {5, 1, 11, 700, false, false},
        {5, 9, 11, 700, false, false}, {6, 0, 13, 400, false, false}, {-1, 2, 13, 700, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "class " << c.sizeClass << " style " << c.style);
        HFONT font = GetFont(c.sizeClass, c.style);
        ASSERT_NE(font, nullptr);
        const LOGFONTW logFont = Describe(font);
        EXPECT_EQ(std::u16string(logFont.lfFaceName), u"Tahoma");
        EXPECT_EQ(logFont.lfHeight, c.height);
        EXPECT_EQ(logFont.lfWeight, c.weight);
        EXPECT_EQ(logFont.lfItalic != 0, c.italic);
        EXPECT_EQ(logFont.lfStrikeOut != 0, c.strikeOut);
        // No entry in the table is underlined.
        EXPECT_EQ(logFont.lfUnderline, 0);
    }
}

TEST_F(RenderFonts, ElevenObjectsServeEveryRequest) {
    std::set<HFONT> distinct;
    // Classes and styles from -2 to 8 cover every listed pair and out-of-range values on both
    // sides. Since the set keeps distinct handles, a size of 11 means these 121 requests all map
    // onto eleven objects.
    for (int sizeClass = -2; sizeClass <= 8; ++sizeClass)
        for (int style = -2; style <= 8; ++style) distinct.insert(GetFont(sizeClass, style));
    EXPECT_EQ(distinct.size(), 11u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
}

TEST_F(RenderFonts, CreatedOnceAndDeletedWithTheWindow) {
    HFONT normal = GetFont(1, 0);
    CreateFonts();  // a second call keeps the fonts it has
    EXPECT_EQ(GetFont(1, 0), normal);

    HFONT header = GetHeaderFont();
    const LOGFONTW headerFont = Describe(header);
    EXPECT_EQ(headerFont.lfHeight, 13);
    EXPECT_EQ(headerFont.lfWeight, 700);
    EXPECT_EQ(std::u16string(headerFont.lfFaceName), u"Tahoma");

    // After DeleteFonts, GetFont gives null, and GetObjectType returning 0 shows that the old
    // handle no longer names a GDI object.
    DeleteFonts();
    EXPECT_EQ(GetFont(1, 0), nullptr);
    EXPECT_EQ(GetObjectType(normal), 0u) << "deleted, not just forgotten";
    // The header font lives as long as the process.
    EXPECT_EQ(GetHeaderFont(), header);
    EXPECT_EQ(GetObjectType(header), OBJ_FONT);
    // Creating the fonts again after a delete must give usable handles once more.
    CreateFonts();
    EXPECT_NE(GetFont(1, 0), nullptr);
}
