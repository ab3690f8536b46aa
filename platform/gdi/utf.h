// Code point decoding for the text paths (conversions are pim/utf.h).
#pragma once

#include <string>
#include <string_view>

namespace gdi {

std::string ToLowerAscii(std::string text);

// The code point starting at text[i] and how many units it takes (1 or 2);
// an unpaired surrogate decodes as U+FFFD.
char32_t DecodeAt(std::u16string_view text, size_t i, size_t* units);

}  // namespace gdi
