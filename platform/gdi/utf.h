// UTF-16 <-> UTF-8 and code point decoding for the text paths.
#pragma once

#include <string>
#include <string_view>

namespace gdi {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::string ToLowerAscii(std::string text);

// The code point starting at text[i] and how many units it takes (1 or 2);
// an unpaired surrogate decodes as U+FFFD.
char32_t DecodeAt(std::u16string_view text, size_t i, size_t* units);

}  // namespace gdi
