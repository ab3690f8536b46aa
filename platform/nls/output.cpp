/*
 * Holds the buffer rules shared by the locale calls: argument checks, the size-query and copy
 * rules, and error reporting as a 0 return with SetLastError.
 */
#include "nls/output.h"

#include <algorithm>

#include "platform/kernel.h"

namespace nls {

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

bool CheckOutput(LPWSTR out, int capacity) {
    if (capacity < 0 || (out == nullptr && capacity > 0)) {
        Fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

int CopyResult(std::u16string_view text, LPWSTR out, int capacity) {
    // `needed` counts the terminator, so "abc" needs 4.
    int needed = static_cast<int>(text.size()) + 1;
    if (capacity == 0) return needed;
    if (needed > capacity) {
        // Callers that ignore the result still get a terminated text.
        out[0] = 0;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return needed;
}

}  // namespace nls
