/*
 * Folds each byte of the text into a 64-bit FNV-1a hash and formats it as 16 zero-padded lowercase
 * hex digits.
 */
#include "pim/sync/content_hash.h"

#include <cstdint>
#include <cstdio>

namespace pim {

std::string ContentHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char out[20];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

}  // namespace pim
