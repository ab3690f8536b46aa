// A run with nothing to show it on: no display, no mode asked for and no
// task given. Rather than idle unseen until killed, the host prints the
// listed day's agenda and says in one line on stderr how to see the screen.
#pragma once

#include <iosfwd>

#include "today/options.h"
#include "today/today_host.h"

bool LacksDisplayAndTask(const TodayOptions& options);

// Prints the agenda to `out` and the hint to `err`; returns the exit status.
int RunWithoutDisplay(TodayHost& host, std::ostream& out, std::ostream& err);
