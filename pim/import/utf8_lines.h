// Lines of a text that are not valid UTF-8, so an import can say where its
// text was stored with replacement characters.
#pragma once

#include <string_view>

namespace pim {

struct BadUtf8Lines {
    int count = 0;      // physical lines holding invalid bytes
    int firstLine = 0;  // 1-based; 0 when none
};

BadUtf8Lines FindBadUtf8Lines(std::string_view text);

}  // namespace pim
