// Key paths and value names: splitting on '\' and the case folding that makes
// "Software\Quillmark" and "SOFTWARE\quillmark" the same key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace daybrite::registry {

struct KeyName {
    std::string name;    // UTF-8, as written
    std::string folded;  // UTF-8, Unicode simple case folding
};

// Empty optional for a malformed path (an empty component between two
// separators, or a component longer than 255 WCHARs). A null or empty path, or
// one of only separators, is the empty list. Leading and trailing '\' are
// tolerated.
std::optional<std::vector<KeyName>> SplitKeyPath(LPCWSTR path);

KeyName MakeName(std::u16string_view text);

}  // namespace daybrite::registry
