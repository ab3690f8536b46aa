// The content hash a sync compares a file with: 64-bit FNV-1a as 16 hex
// digits. It tells changed from unchanged, not friend from foe.
#pragma once

#include <string>
#include <string_view>

namespace pim {

std::string ContentHash(std::string_view text);

}  // namespace pim
