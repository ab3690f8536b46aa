/*
 * Converts between UTF-16 and UTF-8 one code point at a time. Each decoder reads a whole code
 * point, turns anything malformed into U+FFFD, and passes the value to the matching encoder, which
 * writes one to four bytes or one or two units.
 */
#include "kernel/utf.h"

namespace daybrite {
namespace {

// The byte count follows the value: one below 0x80, two below 0x800, three below 0x10000, else
// four. For example, U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// U+1F600 less 0x10000 is 0xF600, which gives D83D then DE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate joins the next unit only when that unit is a low surrogate. D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i++]);
        // Leads C0 and C1, leads F5 and up, and bare continuation bytes 80..BF all get -1.
        int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                  : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
        // Only the lead has been consumed, so the following bytes are read again as leads. A
        // truncated E2 82 at the end therefore gives two U+FFFD.
        if (extra < 0 || i + extra > text.size()) {
            out += u'\uFFFD';
            continue;
        }
        // The mask leaves the lead 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 0; k < extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed.
        constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Take C3 28: 0x28 is not a continuation byte, so one U+FFFD is written. Because i was not
        // advanced, 0x28 is then decoded as '('.
        if (!ok || c < kMinimum[extra] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            out += u'\uFFFD';
            continue;
        }
        i += extra;
        AppendUtf16(out, c);
    }
    return out;
}

}  // namespace daybrite
