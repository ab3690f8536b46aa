#include "nls/calendar_patterns.h"

#include <unicode/ures.h>

#include <functional>

namespace nls {

namespace {

using Bundle = icu::LocalUResourceBundlePointer;
using Lookup = std::function<std::optional<std::u16string>(const UResourceBundle* gregorian)>;

std::optional<std::u16string> Text(const UChar* text, int32_t length, UErrorCode status) {
    if (U_FAILURE(status) || text == nullptr) return std::nullopt;
    return std::u16string(text, static_cast<size_t>(length));
}

// The bundle ICU falls back to from `name`: its declared parent, else the
// name less its last part, else root.
std::string ParentName(const UResourceBundle* bundle, const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar* parent = bundle ? ures_getStringByKey(bundle, "%%Parent", &length, &status) : nullptr;
    if (U_SUCCESS(status) && parent != nullptr) {
        std::string ascii;
        for (int32_t i = 0; i < length; ++i) ascii.push_back(static_cast<char>(parent[i]));
        return ascii;
    }
    size_t cut = name.rfind('_');
    return cut == std::string::npos ? "root" : name.substr(0, cut);
}

// Runs `lookup` on calendar/gregorian of the locale's own bundle, then of
// each parent up to root, until one has the item.
std::optional<std::u16string> FromLocaleChain(const char* icuName, const Lookup& lookup) {
    std::string name = icuName;
    constexpr int kMaxDepth = 8;  // en_AU, en_001, en, root is the longest chain here
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        UErrorCode status = U_ZERO_ERROR;
        Bundle bundle(ures_openDirect(nullptr, name.c_str(), &status));
        if (U_SUCCESS(status)) {
            UErrorCode itemStatus = U_ZERO_ERROR;
            Bundle calendar(ures_getByKey(bundle.getAlias(), "calendar", nullptr, &itemStatus));
            Bundle gregorian(ures_getByKey(calendar.getAlias(), "gregorian", nullptr, &itemStatus));
            if (U_SUCCESS(itemStatus))
                if (auto found = lookup(gregorian.getAlias())) return found;
        }
        if (name == "root") break;
        name = ParentName(U_SUCCESS(status) ? bundle.getAlias() : nullptr, name);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::u16string> StyleResourcePattern(const char* icuName, int index) {
    return FromLocaleChain(icuName, [index](const UResourceBundle* gregorian) -> std::optional<std::u16string> {
        UErrorCode status = U_ZERO_ERROR;
        Bundle patterns(ures_getByKey(gregorian, "DateTimePatterns", nullptr, &status));
        Bundle item(ures_getByIndex(patterns.getAlias(), index, nullptr, &status));
        if (U_FAILURE(status)) return std::nullopt;
        int32_t length = 0;
        // An entry may be a pair of the pattern and its number-system override.
        const UChar* text = ures_getType(item.getAlias()) == URES_ARRAY
                                ? ures_getStringByIndex(item.getAlias(), 0, &length, &status)
                                : ures_getString(item.getAlias(), &length, &status);
        return Text(text, length, status);
    });
}

std::optional<std::u16string> AvailableFormatPattern(const char* icuName, const char* skeleton) {
    return FromLocaleChain(icuName, [skeleton](const UResourceBundle* gregorian) -> std::optional<std::u16string> {
        UErrorCode status = U_ZERO_ERROR;
        Bundle formats(ures_getByKey(gregorian, "availableFormats", nullptr, &status));
        int32_t length = 0;
        const UChar* text = ures_getStringByKey(formats.getAlias(), skeleton, &length, &status);
        return Text(text, length, status);
    });
}

}  // namespace nls
