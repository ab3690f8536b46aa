// UTF-8 <-> UTF-16, the one conversion every layer uses at its text
// boundaries (SQLite, libical, file paths, the terminal; the platform's text
// is UTF-16). Malformed input becomes U+FFFD rather than being dropped.
#pragma once

#include <string>
#include <string_view>

namespace pim {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace pim
