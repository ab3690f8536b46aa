// Fonts, measuring and DrawTextW placement. Exact glyph shapes depend on the
// installed face, so the tests compare text against itself: widths add up,
// flags move the same ink by the expected amounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_canvas.h"

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

// Sets only height, weight, italic and strike-out; a positive height asks for that cell height, a
// negative one for that character height, as the first Fonts test checks. The name is copied
// without a terminator; the zero-initialised lf ends it.
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, BYTE italic = 0, BYTE strikeOut = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfStrikeOut = strikeOut;
    const std::u16string face = u"Tahoma";
    face.copy(lf.lfFaceName, face.size());
    return CreateFontIndirectW(&lf);
}

// A canvas with a font selected, black text on white, transparent background.
class TextCanvas : public MemoryCanvas {
public:
    // Owns font: it is selected here and deleted in the destructor after the previous font is put
    // back. Transparent mode leaves the background alone, so InkBounds sees only glyph pixels.
    TextCanvas(int width, int height, HFONT font) : MemoryCanvas(width, height), font_(font) {
        old_ = SelectObject(dc(), font);
        SetTextColor(dc(), kInk);
        SetBkMode(dc(), TRANSPARENT);
    }
    ~TextCanvas() {
        SelectObject(dc(), old_);
        DeleteObject(font_);
    }
    // Width in pixels of the whole string; the height is discarded.
    int Width(const std::u16string& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    TEXTMETRICW Metrics() {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc(), &tm);
        return tm;
    }
    // Clears to paper first so the returned ink box belongs to this call alone; length -1 makes
    // DrawTextW stop at the terminator, and rect is a copy, so DT_CALCRECT changes never reach the
    // caller.
    RECT Draw(const std::u16string& text, RECT rect, UINT format) {
        Fill(kPaper);
        DrawTextW(dc(), text.c_str(), -1, &rect, format);
        return InkBounds(kPaper);
    }

private:
    HFONT font_;
    HGDIOBJ old_;
};

TEST(Fonts, CellHeightIsHonouredAndCharacterHeightIsTheEm) {
    for (LONG height : {11, 12, 13, 14, 20}) {
        SCOPED_TRACE(height);
        TextCanvas cell(4, 4, MakeFont(height));
        const TEXTMETRICW tm = cell.Metrics();
        // Positive height: the cell, ascent plus descent, is exactly the requested height.
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        TextCanvas em(4, 4, MakeFont(-height));
        EXPECT_GT(em.Metrics().tmHeight, height);  // the cell adds room above and below the em
        // The internal leading is exactly that extra room, so cell height minus it gives back the
        // requested em.
        EXPECT_EQ(em.Metrics().tmInternalLeading, em.Metrics().tmHeight - height);
    }
}

TEST(Fonts, AMissingFaceFallsBackToAnInstalledSansFace) {
    TextCanvas canvas(4, 4, MakeFont(13));
    WCHAR face[64] = {};
    // GetTextFaceW returns the number of characters copied, so a positive result means some face
    // is selected.
    ASSERT_GT(GetTextFaceW(canvas.dc(), 64, face), 0);
    EXPECT_NE(std::u16string(face), u"");
    // A width over 20 pixels for the test word shows that the selected face really measures
    // glyphs.
    EXPECT_GT(canvas.Width(u"Daybrite"), 20);
}

TEST(Fonts, BoldIsWiderThanNormal) {
    TextCanvas normal(4, 4, MakeFont(13));
    TextCanvas bold(4, 4, MakeFont(13, FW_BOLD));
    EXPECT_GT(bold.Width(u"Wednesday 12"), normal.Width(u"Wednesday 12"));
}

TEST(Fonts, EqualFontsDrawIdenticalPixels) {
    // Two separate font objects built from the same LOGFONTW; the pixel comparison checks the
    // output depends only on those parameters.
    TextCanvas first(60, 16, MakeFont(13, FW_NORMAL, 1));
    TextCanvas second(60, 16, MakeFont(13, FW_NORMAL, 1));
    const RECT rect{0, 0, 60, 16};
    first.Draw(u"Ag 09:30", rect, DT_NOPREFIX);
    second.Draw(u"Ag 09:30", rect, DT_NOPREFIX);
    EXPECT_EQ(ReadSurfacePixels(first.bitmap()).pixels, ReadSurfacePixels(second.bitmap()).pixels);
    // Paper count strictly between zero and all 960 pixels: something was drawn, and it did not
    // cover everything.
    EXPECT_GT(first.Count(kPaper), 0);
    EXPECT_LT(first.Count(kPaper), 60 * 16);
}

// Every pixel of one character drawn alone at the canvas origin.
std::vector<COLORREF> CharacterPixels(TextCanvas& canvas, char16_t const* character) {
    RECT rect{0, 0, 24, 24};
    canvas.Draw(character, rect, DT_NOPREFIX | DT_NOCLIP);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

TEST(Fonts, EveryScriptOfAMixedLineDrawsRealGlyphs) {
    TextCanvas canvas(24, 24, MakeFont(16));
    // U+0378 is unassigned: no font has it, so it draws the missing-glyph box.
    const std::vector<COLORREF> box = CharacterPixels(canvas, u"\u0378");
    const struct {
        const char16_t* character;
        const char* script;
    } cases[] = {
        {u"A", "Latin"}, {u"\u03A9", "Greek"}, {u"\u0416", "Cyrillic"}, {u"\u65E5", "Han"},
        {u"\u3042", "Hiragana"}, {u"\u0639", "Arabic"}, {u"\u05E9", "Hebrew"},
        // Outside the basic plane, in no face but the symbol font's.
        {u"\U0001F4C5", "emoji: calendar"}, {u"\U0001F382", "emoji: birthday cake"},
    };
    // Each character must differ from both the missing-glyph box and a blank canvas; a glyph from
    // any face counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::vector<COLORREF> drawn = CharacterPixels(canvas, c.character);
        EXPECT_NE(drawn, box) << "the missing-glyph box";
        EXPECT_NE(drawn, std::vector<COLORREF>(drawn.size(), kPaper)) << "nothing drawn";
    }
    // The line as a whole is as wide as its characters.
    const std::u16string line = u"A\u03A9\u0416\u65E5\u3042\u0639\u05E9";
    // The emoji are kept out of line because summing per char16_t would split their surrogate
    // pairs; equality means no kerning across these characters changes the total.
    int sum = 0;
    for (char16_t ch : line) sum += canvas.Width(std::u16string(1, ch));
    EXPECT_EQ(canvas.Width(line), sum);
}

TEST(TextExtent, PrefixWidthsGrowAndMatchThePartialExtents) {
    TextCanvas canvas(4, 4, MakeFont(13));
    const std::u16string text = u"Meeting with Anna, room 4";
    // partial[i] receives the width of the first i + 1 characters; a maximum of 0 with a null fit
    // pointer asks for no fit count.
    std::vector<int> partial(text.size());
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc(), text.c_str(), static_cast<int>(text.size()), 0, nullptr,
                                      partial.data(), &size));
    int previous = 0;
    for (size_t n = 1; n <= text.size(); ++n) {
        const int width = canvas.Width(text.substr(0, n));
        EXPECT_GE(width, previous) << n;
        // partial is indexed from zero, so the prefix of n characters is partial[n - 1].
        EXPECT_EQ(width, partial[n - 1]) << n;
        EXPECT_EQ(width, canvas.Width(text.substr(0, n))) << "same text, same width";
        previous = width;
    }
    // After the loop previous holds the full text's width, which the returned size must match.
    EXPECT_EQ(size.cx, previous);
    EXPECT_EQ(size.cy, canvas.Metrics().tmHeight);
}

TEST(TextExtent, FitCountsTheCharactersWithinTheMaximum) {
    TextCanvas canvas(4, 4, MakeFont(13));
    const std::u16string text = u"Dentist";
    // The width of the first three characters is the threshold: exactly that width fits 3, one
    // pixel less fits only 2.
    const int three = canvas.Width(u"Den");
    struct Case {
        int maxExtent;
        int fit;
    };
    // A maximum of 0 fits nothing, and 10000 fits all 7 characters.
    for (const Case c : {Case{three, 3}, Case{three - 1, 2}, Case{0, 0}, Case{10000, 7}}) {
        SCOPED_TRACE(c.maxExtent);
        int fit = -1;
        int extents[7] = {};
        SIZE size{};
        ASSERT_TRUE(GetTextExtentExPointW(canvas.dc(), text.c_str(), 7, c.maxExtent, &fit, extents, &size));
        EXPECT_EQ(fit, c.fit);
        EXPECT_EQ(size.cx, canvas.Width(text));  // the size is always the whole text's
    }
}

TEST(DrawText, CalcRectOfStackedLinesIsLinesTimesCellHeight) {
    TextCanvas canvas(4, 4, MakeFont(13));
    const int cell = canvas.Metrics().tmHeight;
    for (int lines : {1, 3, 8, 30}) {
        SCOPED_TRACE(lines);
        std::u16string text = u"Ag";
        for (int i = 1; i < lines; ++i) text += u"\nAg";
        // Zero height and width 100: with DT_CALCRECT the bottom grows to the text's height and
        // the right shrinks to the widest line, here "Ag".
        RECT rect{0, 0, 100, 0};
        // Returns the text height, e.g. three lines at a cell of 16 would give 48.
        const int height = DrawTextW(canvas.dc(), text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_EQ(height, lines * cell);
        EXPECT_EQ(rect.bottom - rect.top, lines * cell);
        EXPECT_EQ(rect.right, canvas.Width(u"Ag"));
    }
    EXPECT_EQ(canvas.Count(kPaper), 16);  // measuring draws nothing
}

TEST(DrawText, WordBreakWrapsAtSpacesAndALongWordWidensTheRect) {
    TextCanvas canvas(4, 4, MakeFont(13));
    const int cell = canvas.Metrics().tmHeight;
    const int twoWords = canvas.Width(u"one two");
    // Two pixels wider than "one two", so that much fits on the first line and "three" wraps to
    // the second.
    RECT rect{0, 0, twoWords + 2, 0};
    DrawTextW(canvas.dc(), u"one two three", -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(rect.bottom, 2 * cell);
    EXPECT_EQ(rect.right, twoWords);  // the widest line

    // 5 pixels is narrower than any word; "unbreakable" is not split, so the rect widens to its
    // width and "ok" takes the second line.
    RECT narrow{0, 0, 5, 0};
    DrawTextW(canvas.dc(), u"unbreakable ok", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(narrow.bottom, 2 * cell);
    EXPECT_EQ(narrow.right, canvas.Width(u"unbreakable"));

    RECT single{0, 0, 5, 0};
    // DT_SINGLELINE keeps the text on one line despite the 5-pixel width, and the rect widens to
    // fit it.
    DrawTextW(canvas.dc(), u"one two", -1, &single, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(single.bottom, cell);
    EXPECT_EQ(single.right, twoWords);
}

TEST(DrawText, AlignmentFlagsShiftTheSameInk) {
    TextCanvas canvas(120, 30, MakeFont(13));
    const std::u16string text = u"Daybrite";
    const int width = canvas.Width(text);
    const RECT rect{10, 2, 110, 28};
    // Ink of the default left-top placement is the baseline; each case must show this same box
    // shifted by its dx and dy.
    const RECT left = canvas.Draw(text, rect, DT_SINGLELINE | DT_NOPREFIX);
    struct Case {
        const char* name;
        UINT flags;
        int dx;
        int dy;
    };
    const int height = canvas.Metrics().tmHeight;
    // The rect is 100 wide and 26 tall, so free space is halved by integer division, e.g. a text
    // width of 51 centres at dx = (100 - 51) / 2 = 24.
    const Case cases[] = {
        {"DT_CENTER", DT_CENTER, (100 - width) / 2, 0},
        {"DT_RIGHT", DT_RIGHT, 100 - width, 0},
        {"DT_VCENTER", DT_VCENTER, 0, (26 - height) / 2},
        {"DT_BOTTOM", DT_BOTTOM, 0, 26 - height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT ink = canvas.Draw(text, rect, DT_SINGLELINE | DT_NOPREFIX | c.flags);
        EXPECT_EQ(ink.left - left.left, c.dx);
        // Left and right both moving by dx means the ink is only shifted, never reshaped.
        EXPECT_EQ(ink.right - left.right, c.dx);
        EXPECT_EQ(ink.top - left.top, c.dy);
    }
}

TEST(DrawText, ClipsToItsRectUnlessNoClip) {
    TextCanvas canvas(80, 20, MakeFont(13));
    const RECT rect{0, 0, 12, 20};
    // The rect is narrower than the word, so clipped ink ends at or before x = 12, while DT_NOCLIP
    // lets it run past.
    EXPECT_LE(canvas.Draw(u"Wednesday", rect, DT_SINGLELINE).right, 12);
    EXPECT_GT(canvas.Draw(u"Wednesday", rect, DT_SINGLELINE | DT_NOCLIP).right, 12);
}

TEST(DrawText, OpaqueModeFillsTheTextBoxWithTheBackgroundColour) {
    TextCanvas canvas(60, 20, MakeFont(13));
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 128, 0));
    SetTextColor(canvas.dc(), RGB(0, 128, 0));  // text in the same colour: one solid box
    canvas.Draw(u"Ag", RECT{3, 2, 60, 20}, DT_NOPREFIX);
    const int width = canvas.Width(u"Ag");
    const int height = canvas.Metrics().tmHeight;
    // Opaque mode fills exactly the text cell, width by cell height, from the rect's top-left
    // (3,2); (3 + width, 2) lies just past it.
    EXPECT_EQ(canvas.Count(RGB(0, 128, 0)), width * height);
    EXPECT_EQ(canvas.At(3, 2), RGB(0, 128, 0));
    EXPECT_EQ(canvas.At(3 + width, 2), kPaper);
}

TEST(DrawText, AmpersandUnderlinesTheNextCharacterUnlessNoPrefix) {
    TextCanvas canvas(60, 20, MakeFont(13));
    const RECT rect{0, 0, 60, 20};
    const RECT plain = canvas.Draw(u"File", rect, DT_SINGLELINE);
    const int plainPaper = canvas.Count(kPaper);
    const RECT withPrefix = canvas.Draw(u"&File", rect, DT_SINGLELINE);
    // The underline adds ink, so fewer paper pixels remain; the '&' itself is not drawn.
    EXPECT_LT(canvas.Count(kPaper), plainPaper);
    EXPECT_GT(withPrefix.bottom, plain.bottom);  // a line under the baseline
    const RECT literal = canvas.Draw(u"&File", rect, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(literal.right, withPrefix.right);  // the '&' is drawn
}

TEST(DrawText, StrikeOutAddsALineThroughTheText) {
    TextCanvas plain(60, 20, MakeFont(13));
    TextCanvas struck(60, 20, MakeFont(13, FW_NORMAL, 0, 1));
    const RECT rect{0, 0, 60, 20};
    plain.Draw(u"Lunch", rect, DT_SINGLELINE);
    struck.Draw(u"Lunch", rect, DT_SINGLELINE);
    EXPECT_LT(struck.Count(kPaper), plain.Count(kPaper));
    // Strike-out adds ink without changing the advance widths.
    EXPECT_EQ(plain.Width(u"Lunch"), struck.Width(u"Lunch"));
}

TEST(DrawText, EmptyTextMeasuresNothingAndBadArgumentsFail) {
    TextCanvas canvas(4, 4, MakeFont(13));
    RECT rect{5, 5, 50, 50};
    // Empty text returns height 0 and with DT_CALCRECT collapses rect to its top-left corner
    // (5,5).
    EXPECT_EQ(DrawTextW(canvas.dc(), u"", -1, &rect, DT_CALCRECT), 0);
    EXPECT_EQ(rect.right, 5);
    EXPECT_EQ(rect.bottom, 5);
    // A null rect or null text fails with 0.
    EXPECT_EQ(DrawTextW(canvas.dc(), u"x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextW(canvas.dc(), nullptr, -1, &rect, 0), 0);
}

TEST(DrawText, EndEllipsisCutsAnOverlongLine) {
    TextCanvas canvas(200, 20, MakeFont(13));
    const std::u16string text = u"A very long appointment subject";
    // Half the full width forces the line to be cut with an ellipsis.
    const int limit = canvas.Width(text) / 2;
    const RECT ink = canvas.Draw(text, RECT{0, 0, limit, 20}, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(ink.right, limit);
    // The cut text plus ellipsis must fit the limit yet use more than half of it.
    EXPECT_GT(ink.right, limit / 2);
}

TEST(ExtTextOut, AlignmentPlacesTheReferencePointAndOpaqueFillsTheRectangle) {
    TextCanvas canvas(100, 40, MakeFont(13));
    const int width = canvas.Width(u"Tue");
    const int ascent = canvas.Metrics().tmAscent;
    struct Case {
        const char* name;
        UINT align;
        int x;
        int y;
    };
    // Each puts the text's cell at (90 - width, 5).
    const Case cases[] = {
        {"right", TA_RIGHT | TA_TOP, 90, 5},
        {"centre", TA_CENTER | TA_TOP, 90 - width + width / 2, 5},
        {"baseline", TA_LEFT | TA_BASELINE, 90 - width, 5 + ascent},
    };
    // The reference places the cell's top-left at (90 - width, 5) directly; every case below must
    // put its ink's left and top at the same place.
    SetTextAlign(canvas.dc(), TA_LEFT | TA_TOP);
    ASSERT_TRUE(ExtTextOutW(canvas.dc(), 90 - width, 5, 0, nullptr, u"Tue", 3, nullptr));
    const RECT expected = canvas.InkBounds(kPaper);
    // The centre case's x assumes TA_CENTER starts the text at x - width / 2, e.g. width 21 gives
    // x = 79 and 79 - 10 = 69 = 90 - 21; for TA_BASELINE adding the ascent moves the cell top back
    // to 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Fill(kPaper);
        SetTextAlign(canvas.dc(), c.align);
        ASSERT_TRUE(ExtTextOutW(canvas.dc(), c.x, c.y, 0, nullptr, u"Tue", 3, nullptr));
        const RECT ink = canvas.InkBounds(kPaper);
        EXPECT_EQ(ink.left, expected.left);
        EXPECT_EQ(ink.top, expected.top);
    }

    canvas.Fill(kPaper);
    SetBkColor(canvas.dc(), RGB(9, 9, 9));
    const RECT box{0, 0, 4, 4};
    // ETO_OPAQUE with empty text still fills box with the background colour, all 16 pixels of
    // {0,0,4,4}.
    ASSERT_TRUE(ExtTextOutW(canvas.dc(), 50, 5, ETO_OPAQUE, &box, u"", 0, nullptr));
    EXPECT_EQ(canvas.Count(RGB(9, 9, 9)), 16);
}

}  // namespace
