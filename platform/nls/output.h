// The buffer rules the locale calls share.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace nls {

// False (ERROR_INVALID_PARAMETER set) for a negative capacity or a null buffer
// with a capacity.
bool CheckOutput(LPWSTR out, int capacity);

// Copies `text` and its terminator. Capacity 0: the size needed. Too small:
// an empty text where possible, 0 and ERROR_INSUFFICIENT_BUFFER.
int CopyResult(std::u16string_view text, LPWSTR out, int capacity);

// 0 with `error` set as the last error.
int Fail(DWORD error);

}  // namespace nls
