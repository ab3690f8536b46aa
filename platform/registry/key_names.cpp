/*
 * Turns UTF-16 registry key paths into a list of names. Each name keeps the text as written plus a
 * case-folded copy used for matching. SplitKeyPath trims outer separators, splits on backslashes,
 * checks each component's length and builds each entry through MakeName, which folds with Fold.
 */
#include "registry/key_names.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "pim/utf.h"

using pim::Utf16ToUtf8;

namespace daybrite::registry {

namespace {
constexpr size_t kMaxKeyNameLength = 255;

// Walks by code point, so a surrogate pair folds as one character. A folded result outside the BMP
// is written back as a pair.
std::u16string Fold(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        if (U_IS_BMP(folded)) {
            out += static_cast<char16_t>(folded);
        } else {
            out += U16_LEAD(folded);
            out += U16_TRAIL(folded);
        }
    }
    return out;
}
}  // namespace

KeyName MakeName(std::u16string_view text) { return {Utf16ToUtf8(text), Utf16ToUtf8(Fold(text))}; }

std::optional<std::vector<KeyName>> SplitKeyPath(LPCWSTR path) {
    std::vector<KeyName> parts;
    if (!path) return parts;
    std::u16string_view rest(path);
    while (!rest.empty() && rest.front() == u'\\') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
    while (!rest.empty()) {
        size_t end = rest.find(u'\\');
        std::u16string_view component = rest.substr(0, end);
        // Length is counted in UTF-16 units of the unfolded text. An empty component only arises
        // from two adjacent separators.
        if (component.empty() || component.size() > kMaxKeyNameLength) return std::nullopt;
        parts.push_back(MakeName(component));
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    }
    return parts;
}

}  // namespace daybrite::registry
