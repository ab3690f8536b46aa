#include "plugin/resources/load_text.h"

#include <atomic>

#include "platform/kernel.h"

namespace {

std::atomic<HINSTANCE> resourceInstance{nullptr};

LPCWSTR LoadInto(WCHAR (&buffer)[1024], UINT id) {
    // LoadStringW leaves the buffer empty for a missing id; make sure of it
    // even when it fails before writing anything.
    buffer[0] = 0;
    LoadStringW(resourceInstance.load(std::memory_order_acquire), id, buffer, 1024);
    return buffer;
}

}  // namespace

void SetResourceInstance(HINSTANCE instance) { resourceInstance.store(instance, std::memory_order_release); }

HINSTANCE ResourceInstance() { return resourceInstance.load(std::memory_order_acquire); }

LPCWSTR LoadText(UINT id) {
    static WCHAR buffer[1024];
    return LoadInto(buffer, id);
}

LPCWSTR LoadTextAlt(UINT id) {
    static WCHAR buffer[1024];
    return LoadInto(buffer, id);
}
