/*
 * Builds the fontconfig pattern shared by the face and character lookups. Each element is added in
 * order, and the function returns null as soon as fontconfig rejects one.
 */
#include "gdi/font_pattern.h"

namespace gdi {

PatternPtr SansPattern(const std::string& family, bool bold, bool italic, const FcCharSet* mustHold) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    if (mustHold && !FcPatternAddCharSet(pattern.get(), FC_CHARSET, mustHold)) return nullptr;
    const auto* fc = reinterpret_cast<const FcChar8*>(family.c_str());
    // An empty family adds nothing, so the character fallback asks for sans alone.
    if (!family.empty() && !FcPatternAddString(pattern.get(), FC_FAMILY, fc)) return nullptr;
    // The device's faces are sans; ask for sans as the fallback of any name.
    if (!FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"))) return nullptr;
    if (!FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR)) return nullptr;
    if (!FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN)) return nullptr;
    if (!FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue)) return nullptr;
    // Configuration substitutions run first, and defaults then fill only what is still unset, so
    // the pattern is ready for FcFontMatch or FcFontSort as it stands.
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

}  // namespace gdi
