// UTF-8 <-> UTF-16 conversion for the boundary between device text and host
// paths, SQLite and the terminal. Malformed input becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace daybrite {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace daybrite
