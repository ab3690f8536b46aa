// UTF conversions (through ICU) and the categories list form.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "pim/pim_store.h"

namespace pim {

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out(text.size(), u'\0');  // UTF-16 never needs more units than UTF-8 bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out(text.size() * 3, '\0');  // each UTF-16 unit needs at most 3 bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
}  // namespace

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

std::u16string JoinCategories(const std::vector<std::u16string>& names) {
    std::u16string list;
    for (const auto& name : names) {
        if (name.empty()) continue;
        if (!list.empty()) list += u", ";
        list += name;
    }
    return list;
}

std::u16string FoldCase(const std::u16string& text) {
    std::u16string out(text.size() * 3 + 1, u'\0');  // full folding grows a unit to at most three
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), text.data(),
                                   static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return text;
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace pim
