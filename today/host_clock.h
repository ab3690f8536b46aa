// Running the host's thread across time in headless runs.
//
// The virtual clock only moves when the host moves it, but the item's loader
// threads work in real time. So that a script or a snapshot sees what a device
// would have shown, time is moved one timer at a time and after each step the
// host settles: it runs the queue until it is idle and, while the item's probe
// reports loads or index rebuilds in flight, blocks until their replies arrive
// as queue work. Every such job ends in a message to the item's window, so the
// wait ends on that message, never after a guessed real time; virtual time
// does not outrun the item's background work (a reply posted in the very
// instant a settle ends is run by the next one).
#pragma once

#include <functional>

#include "platform/today.h"
#include "platform/types.h"

// The item whose work in flight a settle waits for; null: none (a settle then
// only runs the queue until idle).
void SetSettleProbe(const TodayItemProbe* probe);

// Runs the queue until it is idle and the item has nothing in flight. A job
// whose reply never comes (a stuck load) holds it at most kSettleBoundMs real
// milliseconds. False when WM_QUIT was taken.
constexpr DWORD kSettleBoundMs = 15000;
bool Settle();

// Moves the virtual clock `milliseconds` forward timer by timer, settling
// after each. `done`, when given, is asked after every step and stops the run
// early when it answers true. Returns false when WM_QUIT was taken.
bool RunPaced(ULONGLONG milliseconds, const std::function<bool()>& done = nullptr);
