// The table of script commands. To add one, write its prepare function (in
// its own file when it is more than a few lines) and add a row to the table
// in script_commands.cpp.
//
//   down X Y | move X Y | up X Y   pen events in screen pixels, clipped
//   tap X Y                        down then up at the same point
//   wait DURATION                  the clock moves on, timers fire in order
//   date YYYY-MM-DDTHH:MM          the clock is set; no timer fires for the jump
//   foreground today|other         which application is in front
//   suspend DURATION               the device sleeps: no ticks for that time
//   snapshot FILE                  PNG of the composed screen
//   print-agenda                   the listed day's lines
//   expect-beep                    fails unless a beep came since the last check
//   menu N|cancel                  answers the next pop-up menu: entry N, or dismiss
//   quit                           ends the run
//   picker, programs, cards, dismiss, type, key, handoff: script_program_commands.h
#pragma once

#include <span>

#include "today/script/script.h"

// Each command that acts on the item settles the host afterwards
// (host_clock.h), so the next command sees the replies of the item's
// background threads.
std::span<const ScriptCommandSpec> ScriptCommands();
