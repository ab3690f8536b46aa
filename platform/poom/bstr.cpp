// BSTR: a UTF-16 text preceded by its length in bytes (32 bits) and followed
// by a terminator, so it reads as a plain C string while its length survives
// embedded NULs. The pointer handed out is the first character.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/poom.h"

namespace {

using Prefix = std::uint32_t;
// The prefix sits just before the text; keep the text 4-byte aligned as well.
constexpr std::size_t kHeader = sizeof(Prefix);

std::size_t TextLength(const OLECHAR* text) {
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    if (length > (std::numeric_limits<Prefix>::max() - kHeader) / sizeof(OLECHAR) - 1) return nullptr;
    std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + bytes + sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    Prefix prefix = static_cast<Prefix>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* chars = reinterpret_cast<OLECHAR*>(block + kHeader);
    if (text != nullptr)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) return nullptr;
    std::size_t n = TextLength(text);
    if (n > std::numeric_limits<UINT>::max()) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(n));
}

void SysFreeString(BSTR text) {
    if (text == nullptr) return;
    std::free(reinterpret_cast<unsigned char*>(text) - kHeader);
}

UINT SysStringLen(BSTR text) {
    if (text == nullptr) return 0;
    Prefix prefix;
    std::memcpy(&prefix, reinterpret_cast<unsigned char*>(text) - kHeader, sizeof prefix);
    return prefix / sizeof(OLECHAR);
}
