// Running the host's thread across time in headless runs.
//
// The virtual clock only moves when the host moves it, but the item's loader
// threads work in real time. So that a script or a snapshot sees what a device
// would have shown, time is moved one timer at a time and after each step the
// host waits a short real grace for replies from other threads (a finished
// load), running them before moving on. Virtual time thus never outruns the
// item's background work by more than the grace.
#pragma once

#include <functional>

#include "platform/types.h"

constexpr DWORD kDefaultGraceMs = 20;

// Runs whatever replies arrive, waiting up to `graceMs` real milliseconds for
// each next one. False when WM_QUIT was taken.
bool Settle(DWORD graceMs = kDefaultGraceMs);

// Moves the virtual clock `milliseconds` forward timer by timer, settling
// after each. `done`, when given, is asked after every step and stops the run
// early when it answers true. Returns false when WM_QUIT was taken.
bool RunPaced(ULONGLONG milliseconds, DWORD graceMs = kDefaultGraceMs,
              const std::function<bool()>& done = nullptr);
