// The box at the top of the agenda that shows the span a new-appointment drag
// would create: "listed day (start to end)", a time marked "*" when it falls
// on another day. Drawn straight onto the window in the DC's current pen and
// brush; the next paint of the lines area covers it.
#pragma once

#include "platform/types.h"

void DrawDragFeedback(HWND window, const SYSTEMTIME& start, const SYSTEMTIME& end, const SYSTEMTIME& day);
