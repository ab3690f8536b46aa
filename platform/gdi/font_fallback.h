// Fonts for the characters a font lacks. A font handle maps to one font file,
// and no one file holds every script a subject can carry (Latin, Greek,
// Cyrillic, CJK, Arabic, Hebrew): a character the file has no glyph for is
// drawn from the installed font fontconfig names for that character, at the
// same pixel size, weight and slant, rather than as the missing-glyph box.
#pragma once

#include <optional>

#include "gdi/font_match.h"

namespace gdi {

// Cached per (character, bold, italic); nullopt when no installed scalable
// font has the character.
std::optional<FontFile> MatchFontFileFor(char32_t codePoint, bool bold, bool italic);

}  // namespace gdi
