// Pen moves and pen-up: dragging the new-appointment or new-task button into
// the agenda, and the release of a press.
#pragma once

#include "platform/types.h"

void OnPenMove(HWND window, int x, int y);
// Called before the window releases the pen capture.
void OnPenUp(HWND window, int x, int y);
