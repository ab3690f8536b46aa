// What an import or a sync reports, read by whoever ran it.
#include <algorithm>
#include <set>

#include "pim/importer.h"
#include "pim/vdir_sync.h"

namespace pim {
namespace {

// Picks the singular noun only for exactly 1, so 0 gives "0 files" and 1 gives "1 file".
std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

// A line number of 0 or less drops the line part, giving "a.ics: message" rather than "a.ics:0:
// message".
std::string ImportDiagnostic::ToString() const {
    if (line <= 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

int ImportSummary::Count(ImportRepair repair) const {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(),
                                          [&](const ImportWarning& w) { return w.repair == repair; }));
}

// Counts distinct file names, so several problems reported for one file count as a single skipped
// file.
int SyncSummary::SkippedFiles() const {
    std::set<std::string> files;
    for (const auto& problem : skipped) files.insert(problem.file);
    return static_cast<int>(files.size());
}

// Only the written, conflict and skipped counts get singular or plural nouns; the other counts
// stand before fixed words.
std::string SyncSummary::Line() const {
    return "sync: " + std::to_string(added) + " added, " + std::to_string(updated) + " updated, " +
           std::to_string(removed) + " removed on the device; " + Count(written, "file", "files") + " written, " +
           std::to_string(deleted) + " deleted; " +
           Count(static_cast<int>(conflictCopies.size()), "conflict", "conflicts") + "; " +
           Count(SkippedFiles(), "file skipped", "files skipped");
}

}  // namespace pim
