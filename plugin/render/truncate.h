// The one rule that fits a text to a width: characters come off the end
// until what is left plus ".." fits, but never the first character.
#pragma once

#include "platform/types.h"

inline constexpr int kTruncateBufferChars = 256;

enum class TruncateMark { Omit, Append };

// Copies `text` (cut to kTruncateBufferChars - 3 characters) into `out`,
// which holds kTruncateBufferChars, shortening it to `maxWidth` pixels in
// `font`. Returns the width of what `out` holds (with the mark when
// appended), 0 on a bad DC.
int TruncateToWidth(LPCWSTR text, HDC dc, HFONT font, int maxWidth, TruncateMark mark, LPWSTR out);
