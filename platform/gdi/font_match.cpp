#include "gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "gdi/font_pattern.h"
#include "gdi/utf.h"
#include "pim/utf.h"

namespace gdi {
namespace {

std::optional<FontFile> Lookup(const std::string& family, bool bold, bool italic) {
    if (!InitFontMatching()) return std::nullopt;
    PatternPtr pattern = SansPattern(family, bold, italic);
    if (!pattern) return std::nullopt;
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;

    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FontFile found;
    found.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
    FcChar8* name = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch && name)
        found.family = pim::Utf8ToUtf16(reinterpret_cast<const char*>(name));
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    found.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    found.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
    return found;
}

}  // namespace

bool InitFontMatching() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = FcInit() == FcTrue; });
    return ready;
}

std::optional<FontFile> MatchFontFile(const std::u16string& face, bool bold, bool italic) {
    static auto* cache = new std::map<std::tuple<std::string, bool, bool>, std::optional<FontFile>>;
    const std::string family = pim::Utf16ToUtf8(face);
    const auto key = std::make_tuple(ToLowerAscii(family), bold, italic);
    auto it = cache->find(key);
    if (it == cache->end()) it = cache->emplace(key, Lookup(family, bold, italic)).first;
    return it->second;
}

}  // namespace gdi
