/*
 * Finds a font file for one character that the current font lacks. PatternFor builds a sans
 * pattern of the wanted weight and slant that must hold the character. Lookup walks fontconfig's
 * sorted candidates for the first scalable file whose charset really has the character, and
 * reports whether bold or italic must be synthesised. MatchFontFileFor puts a process-wide map
 * keyed by (character, bold, italic) in front of that lookup. Behind the map sits the persistent
 * memo from font_match.cpp, asked under a "char" question, so fontconfig starts only when neither
 * of them knows the answer.
 */
#include "gdi/font_fallback.h"

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "gdi/font_pattern.h"

namespace gdi {
namespace {

// Frees the one-character set when PatternFor returns, after SansPattern has used it.
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

// A pattern asking for sans of that weight and slant that holds `codePoint`.
PatternPtr PatternFor(char32_t codePoint, bool bold, bool italic) {
    CharSetPtr characters(FcCharSetCreate());
    // A failure to allocate the set or to insert the character gives a null pattern, which Lookup
    // takes as no answer.
    if (!characters || !FcCharSetAddChar(characters.get(), codePoint)) return nullptr;
    return SansPattern("", bold, italic, characters.get());
}

// The first font of fontconfig's sorted list that really holds the character
// (FcFontMatch alone may answer with the best family that lacks it).
std::optional<FontFile> Lookup(char32_t codePoint, bool bold, bool italic) {
    if (!StartFontconfig()) return std::nullopt;
    PatternPtr pattern = PatternFor(codePoint, bold, italic);
    if (!pattern) return std::nullopt;
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), &FcFontSetDestroy);
    if (!fonts) return std::nullopt;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcCharSet* has = nullptr;
        FcBool scalable = FcFalse;
        // The sort order is only a preference, so a candidate without a charset, or whose charset
        // lacks the character, is skipped.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, codePoint))
            continue;
        // A font that does not state scalability is kept; only one that says it is not scalable is
        // skipped.
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FontFile found;
        found.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(font, FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        // Synthesis is asked for only when the style is wanted and the found face lacks it. A
        // regular face found for a bold request gets emboldened, while a demibold or heavier face
        // does not. An oblique or italic face never gets synthetic italic.
        found.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        found.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
        return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FontFile> MatchFontFileFor(char32_t codePoint, bool bold, bool italic) {
    // The map is allocated and never freed. The mutex is held across the whole lookup, so only one
    // fontconfig query runs here at a time.
    static std::mutex mutex;
    static auto* cache = new std::map<std::tuple<char32_t, bool, bool>, std::optional<FontFile>>;
    std::lock_guard lock(mutex);
    const auto key = std::make_tuple(codePoint, bold, italic);
    auto it = cache->find(key);
    if (it == cache->end()) {
        // The subject is the code point in decimal: U+00E9 asked with bold only gives
        // "char:10:233".
        const std::string query =
            FontQuery("char", bold, italic, std::to_string(static_cast<std::uint32_t>(codePoint)));
        // A nullopt answer is cached too, so a character that no font has is looked up at most
        // once per process.
        it = cache->emplace(key, AnswerFontQuery(query, [&] { return Lookup(codePoint, bold, italic); })).first;
    }
    return it->second;
}

}  // namespace gdi
