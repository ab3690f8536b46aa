// UTF-8 <-> UTF-16 for the host's boundary with the platform, whose text is
// UTF-16. Malformed input becomes U+FFFD rather than being dropped.
#pragma once

#include <string>

std::u16string Widen(const std::string& utf8);
std::string Narrow(const std::u16string& utf16);
std::string Narrow(const char16_t* utf16);
