// Live two-way sync: watches the collection folders (inotify) and the
// store's change counters, and syncs shortly after either side changes.
//
// How it behaves: one sync at the start, then a sync once changes have been
// quiet for `quiet`, or at the latest `maxDelay` after the first change of a
// burst, so a sync tool writing hundreds of files causes one or two syncs,
// not hundreds. Changes to hidden files (temporary names) are passed over.
// The store is polled every `storePoll` (its counters see every process's
// writes). The watcher's own writes cause at most one more sync, which finds
// nothing to do. New collection folders are picked up at the next sync.
// Run returns when `stopFd` becomes readable (a signalfd, an eventfd).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "pim/vdir_sync.h"

namespace pim {

struct WatchTiming {
    std::chrono::milliseconds quiet{300};
    std::chrono::milliseconds maxDelay{1000};
    std::chrono::milliseconds storePoll{250};
};

// Called after every sync with its outcome.
using SyncReport = std::function<void(bool ran, const SyncSummary& summary, const std::vector<ImportDiagnostic>& errors)>;

// Syncs until stopFd is readable. False (with *error) when the folders
// cannot be watched at all.
bool WatchAndSync(PimStore& store, const std::vector<std::string>& folders, int stopFd, const SyncReport& report,
                  std::string* error, const WatchTiming& timing = {});

}  // namespace pim
