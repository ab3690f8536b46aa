// String resources from a module's descriptor.
#include "kernel/modules.h"
#include "platform/kernel.h"

using namespace daybrite;

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int capacity) {
    if (!buffer || capacity < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Emptied first, so every failure leaves an empty string.
    buffer[0] = 0;
    const ModuleDescriptor* descriptor = FindModuleDescriptor(instance);
    if (!descriptor) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // The first entry with this id and non-null text wins, copied to at most capacity - 1
    // characters; capacity 4 and Hello give Hel and a return of 3.
    for (UINT i = 0; i < descriptor->stringCount; ++i) {
        if (descriptor->strings[i].id != id || !descriptor->strings[i].text) continue;
        LPCWSTR text = descriptor->strings[i].text;
        int length = 0;
        while (length < capacity - 1 && text[length]) {
            buffer[length] = text[length];
            ++length;
        }
        buffer[length] = 0;
        return length;
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
}
