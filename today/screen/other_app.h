// Another application's window, brought in front of the Today screen by the
// script command "foreground other". It covers the screen with a plain page.
#pragma once

#include "platform/types.h"

// Creates the window (once; later calls return the same window while it
// lives), visible and in front.
HWND ShowOtherApplication();
