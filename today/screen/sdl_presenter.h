// Window mode: the screen shown in an SDL window at twice its size, the mouse
// as the stylus (button down, moves while down, up: pen events at the pointer
// in screen pixels, clipped to the screen), the keyboard as the device's (keys
// as virtual keys and typed or composed text, to the window with the focus;
// O opens the options unless a field that takes typing has the focus; a program's card
// takes its own keys), a beep flashing the frame's border, and closing the
// window ending the run.
//
// The loop blocks in SDL_WaitEventTimeout until an SDL event, a wake from the
// window manager (work queued from another thread) or the next timer's due
// time, so an idle host uses no measurable CPU. On the virtual clock (--date)
// the clock is moved along with real time.
#pragma once

#include <string>

class TodayHost;

// Returns the exit status: 0 when the window was closed, 1 when SDL could not
// open a window (with the reason in `error`).
int RunWindowMode(TodayHost& host, std::string& error);
