// Gregorian calendar patterns read straight from ICU's locale data. ICU's
// date formatter and pattern generator give the same texts, but build their
// whole formatting machinery to do it (most of the cost of a locale's first
// use); these read the one string. An item a locale leaves out is looked up
// in its parents, as ICU looks it up. nullopt when no bundle has the item:
// the caller then asks the formatter or the generator.
#pragma once

#include <optional>
#include <string>

namespace nls {

// The locale's DateTimePatterns entry `index`: 0–3 the full, long, medium
// and short time, 4–7 the same dates.
std::optional<std::u16string> StyleResourcePattern(const char* icuName, int index);

// The pattern the locale lists for `skeleton` among its available formats.
// ICU's generator answers a skeleton with it as listed only when no field
// needs another width; that holds for the year and month ("yMMMM").
std::optional<std::u16string> AvailableFormatPattern(const char* icuName, const char* skeleton);

}  // namespace nls
