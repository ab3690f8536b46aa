// LocalAlloc and friends. Each block carries its size in front, so
// LocalReAlloc can zero what it adds and LocalSize can answer.
#include <cstdlib>
#include <cstring>

#include "platform/kernel.h"

namespace {
// Keeps the caller's block aligned as malloc's is.
constexpr size_t kHeader = alignof(std::max_align_t);

size_t& StoredSize(void* block) { return *static_cast<size_t*>(block); }
void* BlockOf(HLOCAL memory) { return static_cast<char*>(memory) - kHeader; }
HLOCAL UserOf(void* block) { return static_cast<char*>(block) + kHeader; }
}  // namespace

HLOCAL LocalAlloc(UINT flags, size_t bytes) {
    if (bytes > SIZE_MAX - kHeader) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* block = (flags & LMEM_ZEROINIT) ? std::calloc(1, kHeader + bytes) : std::malloc(kHeader + bytes);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    StoredSize(block) = bytes;
    return UserOf(block);
}

HLOCAL LocalReAlloc(HLOCAL memory, size_t bytes, UINT flags) {
    if (!memory) return LocalAlloc(flags, bytes);
    if (bytes > SIZE_MAX - kHeader) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    size_t old = StoredSize(BlockOf(memory));
    void* block = std::realloc(BlockOf(memory), kHeader + bytes);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;  // the old block stays valid
    }
    StoredSize(block) = bytes;
    if ((flags & LMEM_ZEROINIT) && bytes > old) std::memset(static_cast<char*>(UserOf(block)) + old, 0, bytes - old);
    return UserOf(block);
}

HLOCAL LocalFree(HLOCAL memory) {
    if (memory) std::free(BlockOf(memory));
    return nullptr;
}

size_t LocalSize(HLOCAL memory) { return memory ? StoredSize(BlockOf(memory)) : 0; }
