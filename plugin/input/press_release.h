// Pen-up after a press that was not dragged: lifted inside the pressed
// button or line, it starts the calendar or tasks program or opens the line's
// item; lifted outside, nothing. The gesture is idle afterwards.
#pragma once

void ReleasePress(int x, int y);
