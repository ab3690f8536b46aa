// Measuring text and breaking it into lines for DrawTextW. Advances are
// whole pixels per character, so a string's width is the sum of its
// characters' and partial extents add up exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gdi/font.h"

namespace gdi {

// Text with its '&' mnemonics removed and the underlined character's index.
struct PreparedText {
    std::u16string text;
    int underline = -1;
};
PreparedText StripPrefixes(std::u16string_view text, bool keepPrefixes);

struct TextLine {
    size_t start = 0;  // into the prepared text
    size_t length = 0;
    int width = 0;
};

// `tabWidth` 0: tabs are ordinary characters; otherwise tab stops every
// tabWidth pixels from the start of the line.
int CharAdvance(Font& font, char32_t codePoint, int x, int tabWidth);
int MeasureText(Font& font, std::u16string_view text, int tabWidth);
// Partial extents per UTF-16 unit (a surrogate pair's first unit carries
// the extent before the pair).
std::vector<int> PartialExtents(Font& font, std::u16string_view text);

// Splits at line breaks (unless `singleLine`) and, with `wordBreak`, wraps
// at spaces so lines fit `width`; a word wider than `width` stays whole.
std::vector<TextLine> BreakLines(Font& font, std::u16string_view text, bool singleLine, bool wordBreak, int width,
                                 int tabWidth);

// Cuts `text` so that it plus "..." fits in `width`; returns the new text.
std::u16string EndEllipsis(Font& font, std::u16string_view text, int width, int tabWidth);

}  // namespace gdi
