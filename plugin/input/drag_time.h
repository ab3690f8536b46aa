// The time scale of a new-appointment drag: the lines area is cut into equal
// columns from DragStartHour to DragEndHour (whole or half hours), and the
// pen's half of the area says whether the time is the start or the end.
#pragma once

#include "platform/types.h"

// The time of the column under x on the listed day (DragEndHour 24 gives
// 00:00 of the next day). Seconds are 0; milliseconds as the listed day has them.
SYSTEMTIME ChooseDragTime(int x);
// Moves the gesture's span with t: the upper half sets the start, the lower
// half the end, and the other end follows so the start never passes the end.
void UpdateDragSpan(const SYSTEMTIME& t, int y);
