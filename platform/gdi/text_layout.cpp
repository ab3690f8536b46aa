/*
 * Measures UTF-16 text in whole-pixel advances and splits it into lines for drawing. CharAdvance
 * gives the width of each code point to MeasureText, the wrapper and the ellipsis cut, so tab
 * stops count from the x they pass in, measured from the line's start. BreakLines splits at CR, LF
 * or CRLF and, with word breaking on, hands each nonempty paragraph to WrapParagraph. Each
 * TextLine records its start as an offset into the whole text given to BreakLines.
 */
#include "gdi/text_layout.h"

#include "gdi/utf.h"

namespace gdi {
namespace {

bool IsBreakSpace(char16_t c) { return c == u' '; }

// One paragraph (no line breaks inside) into wrapped lines.
void WrapParagraph(Font& font, std::u16string_view text, size_t offset, int width, int tabWidth,
                   std::vector<TextLine>& lines) {
    size_t start = 0;
    const size_t n = text.size();
    do {
        int x = 0;
        size_t lastBreak = 0;  // position after a space run, 0 = none yet
        size_t end = n;
        for (size_t i = start; i < n;) {
            size_t units = 1;
            const char32_t cp = DecodeAt(text, i, &units);
            const int advance = CharAdvance(font, cp, x, tabWidth);
            // A character that would pass the width ends the line. A space may hang past the edge,
            // and the line's first character is always taken, so each line holds at least one unit
            // and the loop moves forward.
            if (!IsBreakSpace(text[i]) && x + advance > width && i > start) {
                if (lastBreak > start) {
                    end = lastBreak;
                } else {  // a word longer than the line stays whole
                    end = i;
                    while (end < n && !IsBreakSpace(text[end])) ++end;
                }
                break;
            }
            x += advance;
            i += units;
            if (IsBreakSpace(text[i - 1])) lastBreak = i;
        }
        // Trailing spaces are left out of the line's length and width, and they are skipped before
        // the next line starts.
        size_t visible = end;
        while (visible > start && IsBreakSpace(text[visible - 1])) --visible;
        const std::u16string_view line = text.substr(start, visible - start);
        lines.push_back(TextLine{offset + start, line.size(), MeasureText(font, line, tabWidth)});
        start = end;
        while (start < n && IsBreakSpace(text[start])) ++start;
    } while (start < n);
}

}  // namespace

PreparedText StripPrefixes(std::u16string_view text, bool keepPrefixes) {
    PreparedText prepared;
    if (keepPrefixes) {
        prepared.text.assign(text);
        return prepared;
    }
    prepared.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            // A doubled && yields one literal &. Any other prefixed character is kept and recorded
            // as the underline, and the last such character wins. A lone & at the end is kept as
            // text.
            if (text[i] != u'&') prepared.underline = static_cast<int>(prepared.text.size());
        }
        prepared.text += text[i];
    }
    return prepared;
}

int CharAdvance(Font& font, char32_t codePoint, int x, int tabWidth) {
    // Example: tabWidth 32 at x 40 gives 32 - 8 = 24, which lands on the next stop at 64.
    if (codePoint == U'\t' && tabWidth > 0) return tabWidth - (x % tabWidth);
    return font.Advance(codePoint);
}

int MeasureText(Font& font, std::u16string_view text, int tabWidth) {
    int x = 0;
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        x += CharAdvance(font, DecodeAt(text, i, &units), x, tabWidth);
        i += units;
    }
    return x;
}

std::vector<int> PartialExtents(Font& font, std::u16string_view text) {
    std::vector<int> extents(text.size());
    int x = 0;
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        const char32_t cp = DecodeAt(text, i, &units);
        // For a surrogate pair, the first slot gets the extent before the pair and the second slot
        // gets the extent after it.
        if (units == 2) extents[i] = x;
        x += font.Advance(cp);
        extents[i + units - 1] = x;
        i += units;
    }
    return extents;
}

std::vector<TextLine> BreakLines(Font& font, std::u16string_view text, bool singleLine, bool wordBreak, int width,
                                 int tabWidth) {
    std::vector<TextLine> lines;
    if (singleLine) {
        lines.push_back(TextLine{0, text.size(), MeasureText(font, text, tabWidth)});
        return lines;
    }
    size_t start = 0;
    // The <= makes empty text still yield one empty line, and an empty line between two breaks is
    // pushed as its own paragraph.
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
        const std::u16string_view paragraph = text.substr(start, end - start);
        if (wordBreak && !paragraph.empty())
            WrapParagraph(font, paragraph, start, width, tabWidth, lines);
        else
            lines.push_back(TextLine{start, paragraph.size(), MeasureText(font, paragraph, tabWidth)});
        if (end >= text.size()) break;
        // "\r\n" is one break.
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        if (start >= text.size()) break;  // a final break adds no empty line
    }
    return lines;
}

std::u16string EndEllipsis(Font& font, std::u16string_view text, int width, int tabWidth) {
    if (MeasureText(font, text, tabWidth) <= width) return std::u16string(text);
    const int mark = MeasureText(font, u"...", 0);
    size_t keep = text.size();
    while (keep > 0 && MeasureText(font, text.substr(0, keep), tabWidth) + mark > width) --keep;
    return std::u16string(text.substr(0, keep)) + u"...";
}

}  // namespace gdi
