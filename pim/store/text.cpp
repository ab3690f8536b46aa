// UTF conversions and the categories list form. The conversions are our own
// so that reading the store never maps ICU: malformed input is replaced the
// way Unicode recommends, one U+FFFD for each maximal ill-formed subpart.
#include "pim/pim_store.h"
#include "pim/utf.h"

#include <utility>

namespace pim {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The range the second byte of a sequence led by `lead` must fall in; the
// narrow ranges rule out overlong forms, surrogates and code points past
// U+10FFFF.
std::pair<unsigned char, unsigned char> SecondByteRange(unsigned char lead) {
    switch (lead) {
        case 0xE0: return {0xA0, 0xBF};
        case 0xED: return {0x80, 0x9F};
        case 0xF0: return {0x90, 0xBF};
        case 0xF4: return {0x80, 0x8F};
        default: return {0x80, 0xBF};
    }
}

// 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above would pass U+10FFFF.
// These give 0, like stray continuation bytes do.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;  // never a lead byte
}

// Code points above U+FFFF become a surrogate pair. For U+1F600, subtracting 0x10000 leaves
// 0xF600, which gives 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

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

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = SequenceLength(lead);
        if (length == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead: for a two-byte lead, 0x7F >> 2 = 0x1F keeps 5 bits.
        // Each continuation byte then adds 6 more bits.
        char32_t c = lead & (0x7F >> length);
        auto [low, high] = SecondByteRange(lead);
        int taken = 1;
        // Stops at the end of the input or at the first byte that does not fit. Example: E0 80
        // fails at the second byte because E0 needs A0..BF. E0 becomes one U+FFFD, and 80 is then
        // replaced on its own as a stray byte.
        for (; taken < length && i + taken < text.size(); ++taken) {
            auto byte = static_cast<unsigned char>(text[i + taken]);
            bool fits = taken == 1 ? byte >= low && byte <= high : IsContinuation(byte);
            if (!fits) break;
            c = (c << 6) | (byte & 0x3F);
        }
        if (taken == length)
            AppendCodePoint(out, c);
        else
            out.push_back(kReplacement);  // the valid prefix taken is one ill-formed subpart
        // Advancing only past the bytes taken (at least 1) means a byte that broke a sequence is
        // read again as a possible lead.
        i += taken;
    }
    return out;
}

// A high surrogate followed by a low one becomes a single code point. Any unpaired surrogate
// becomes U+FFFD, so no surrogate ever reaches the UTF-8 output.
std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (high || low) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Splits on commas and trims spaces, tabs, CR and LF around each name, dropping empty pieces: "a,
// ,b," gives "a" and "b". The loop runs while begin <= size so the text after the last comma is
// still handled.
std::vector<std::u16string> SplitCategories(const std::u16string& list) {
    std::vector<std::u16string> names;
    size_t begin = 0;
    while (begin <= list.size()) {
        size_t comma = list.find(u',', begin);
        if (comma == std::u16string::npos) comma = list.size();
        size_t first = begin, last = comma;
        while (first < last && IsBlank(list[first])) ++first;
        while (last > first && IsBlank(list[last - 1])) --last;
        if (last > first) names.push_back(list.substr(first, last - first));
        begin = comma + 1;
    }
    return names;
}

// Skips empty names and separates the rest with ", ". SplitCategories gives the same names back
// unless a name holds a comma or starts or ends with a blank.
std::u16string JoinCategories(const std::vector<std::u16string>& names) {
    std::u16string list;
    for (const auto& name : names) {
        if (name.empty()) continue;
        if (!list.empty()) list += u", ";
        list += name;
    }
    return list;
}

}  // namespace pim
