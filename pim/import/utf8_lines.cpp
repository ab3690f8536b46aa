/*
 * Walks a text one UTF-8 sequence at a time and counts the lines that hold at least one invalid
 * sequence. An invalid byte is skipped on its own, so the walk resynchronises on the next byte.
 */
#include "pim/import/utf8_lines.h"

namespace pim {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF included).
size_t SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    // Bytes C0, C1, F5–FF and continuation bytes cannot start a sequence, so they give 0.
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // A sequence cut off by the end of the text is invalid.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned char second = byte(i + 1);
    // Second-byte limits: after E0 it must be at least A0 (no overlong forms), after ED at most 9F
    // (no surrogates), after F0 at least 90, and after F4 at most 8F (nothing past U+10FFFF).
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

}  // namespace

BadUtf8Lines FindBadUtf8Lines(std::string_view text) {
    BadUtf8Lines bad;
    int line = 1;
    bool lineIsBad = false;
    for (size_t i = 0; i < text.size();) {
        // An LF ends the line before any sequence check, and it can never sit inside a multibyte
        // sequence.
        if (text[i] == '\n') {
            if (lineIsBad && ++bad.count == 1) bad.firstLine = line;
            lineIsBad = false;
            ++line;
            ++i;
            continue;
        }
        size_t length = SequenceLength(text, i);
        if (length == 0) {
            lineIsBad = true;
            length = 1;
        }
        i += length;
    }
    // A last line with no trailing LF is still counted; an empty text gives a count of 0.
    if (lineIsBad && ++bad.count == 1) bad.firstLine = line;
    return bad;
}

}  // namespace pim
