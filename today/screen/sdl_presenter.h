// Window mode: the screen shown in a resizable SDL window, magnified by a
// whole number with the rest filled (window_fit.h), the mouse as the stylus
// (button down on the picture, moves while down, up: pen events at the
// pointer in screen pixels, clipped to the screen), the keyboard as the
// device's (keys as virtual keys and typed or composed text, to the window
// with the focus; on the Today screen the item takes the keys unless a field
// that takes typing has the focus; a program's card takes its own keys), the
// wheel to the Today item while the Today screen is in front (item_input.h),
// a beep flashing the picture's border, and closing the window ending the
// run. The window's size and position are saved at the end (window_state.h).
//
// The loop blocks in SDL_WaitEventTimeout until an SDL event, a wake from the
// window manager (work queued from another thread) or the next timer's due
// time, so an idle host uses no measurable CPU. On the virtual clock (--date)
// the clock is moved along with real time.
#pragma once

#include <string>

class TodayHost;

// `scale` 0: chosen from the saved size or the display. Returns the exit
// status: 0 when the window was closed, 1 when SDL could not open a window
// (with the reason in `error`).
int RunWindowMode(TodayHost& host, int scale, std::string& error);
