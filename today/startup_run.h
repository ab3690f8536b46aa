// The start-up run of --png and --print-agenda: the virtual clock runs from
// the item's creation until the item has completed its first load and (for a
// snapshot) painted after it, or until a bound of 60 virtual seconds, after
// which the host goes on with what it has and says so on stderr.
#pragma once

#include <iosfwd>
#include <string>

#include "today/today_host.h"

constexpr ULONGLONG kStartupBoundMs = 60000;

struct StartupTask {
    std::string pngPath;       // empty: no snapshot
    bool printAgenda = false;
};

// Returns the process's exit status: 0, or 1 when the PNG cannot be written.
int RunStartupTask(TodayHost& host, const StartupTask& task, std::ostream& out, std::ostream& err);

// True once the item completed a load (and painted after it, when `painted`).
bool ItemReady(const TodayItemProbe* probe, bool painted);

// The listed day's lines, one per line: KIND<TAB>TIME TEXT<TAB>TEXT.
void PrintAgenda(const TodayItemProbe* probe, std::ostream& out);
