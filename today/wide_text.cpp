/*
 * Converts between UTF-8 and UTF-16 by way of char32_t code points. A decoder yields one code
 * point at a time, and an encoder appends its units. Malformed input of either kind becomes
 * U+FFFD.
 */
#include "today/wide_text.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// For U+1F600: 0x1F600 − 0x10000 = 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
// 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

// For U+00E9: 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at `i`, moving `i` past it.
char32_t DecodeUtf8(const std::string& text, size_t& i) {
    auto byte = static_cast<std::uint8_t>(text[i++]);
    if (byte < 0x80) return byte;
    // A continuation byte (0x80 to 0xBF) in lead position gets -1 and becomes U+FFFD, consuming
    // just that byte.
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
    if (extra < 0 || byte >= 0xF8) return kReplacement;
    // 0x3F >> extra keeps the lead's payload bits: 0x1F, 0x0F and 0x07 for 1, 2 and 3 extra bytes.
    char32_t c = byte & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A truncated sequence or a bad continuation byte gives U+FFFD. `i` is left on the
        // offending byte, so that byte is decoded next on its own.
        if (i >= text.size() || (static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (static_cast<std::uint8_t>(text[i++]) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and anything past U+10FFFF. For example, C0 80 decodes to
    // 0, which is below 0x80, so it becomes U+FFFD.
    bool valid = c >= kSmallest[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    return valid ? c : kReplacement;
}

}  // namespace

std::u16string Widen(const std::string& utf8) {
    std::u16string out;
    // Each input byte yields at most one UTF-16 unit, so this reserve is never exceeded.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, i));
    return out;
}

std::string Narrow(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A pair is joined only when a high surrogate is directly followed by a low one. A lone
        // high or low surrogate becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// A null pointer gives an empty string.
std::string Narrow(const char16_t* utf16) { return utf16 ? Narrow(std::u16string(utf16)) : std::string(); }
