// What a pen-down means from where it lands, and scrolling the agenda.
#pragma once

#include "platform/types.h"
#include "plugin/input/scrolling.h"

// Hit codes, tested in this order.
enum HitCode : int {
    kHitNothing = 0,
    kHitLogo = 1,
    kHitNewAppointment = 2,
    kHitNewTask = 3,
    kHitNextDay = 4,
    kHitPreviousDay = 5,
    kHitToday = 6,
    kHitHeader = 7,
    kHitLinesArea = 8,
    kHitCategoryButton = 9,
    kHitScrollUp = 30,
    kHitScrollDown = 31,
};

int HitTest(int x, int y);
// Called with the pen already captured to the window.
void OnPenDown(HWND window, int x, int y);

// The first line (in list order) whose last drawn rectangle holds the point,
// or -1. Lines scrolled out of view were drawn outside the surface, and
// none is hit while the list is not built (a new day is loading).
int LineAtPoint(int x, int y);
bool PointInDayLabel(int x, int y);
