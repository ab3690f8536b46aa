// What a pen-down means from where it lands, and scrolling the agenda.
#pragma once

#include "platform/types.h"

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

// Each moves topLine of the agenda and repaints the lines area; the two
// jumps return false when they did not move.
void ScrollUp();
void ScrollDown();
bool ScrollToTop();
bool ScrollToEnd();
