#include "pim/vdir_sync.h"

#include <set>

#include "pim/sync/sync_run.h"
#include "pim/sync/vdir_scan.h"

namespace pim {
namespace {

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

int SyncSummary::SkippedFiles() const {
    std::set<std::string> files;
    for (const auto& problem : skipped) files.insert(problem.file);
    return static_cast<int>(files.size());
}

std::string SyncSummary::Line() const {
    return "sync: " + std::to_string(added) + " added, " + std::to_string(updated) + " updated, " +
           std::to_string(removed) + " removed on the device; " + Count(written, "file", "files") + " written, " +
           std::to_string(deleted) + " deleted; " +
           Count(static_cast<int>(conflictCopies.size()), "conflict", "conflicts") + "; " +
           Count(SkippedFiles(), "file skipped", "files skipped");
}

bool SyncFolders(PimStore& store, const std::vector<std::string>& folders, SyncSummary* summary,
                 std::vector<ImportDiagnostic>* errors) {
    SyncSummary localSummary;
    std::vector<ImportDiagnostic> localErrors;
    SyncSummary& sum = summary ? *summary : localSummary;
    std::vector<ImportDiagnostic>& errs = errors ? *errors : localErrors;
    sum = SyncSummary();
    std::vector<Collection> collections;
    for (const auto& folder : folders) {
        std::string error;
        if (!FindCollections(folder, &collections, &error)) errs.push_back({folder, 0, error});
    }
    if (!errs.empty()) return false;
    return SyncRun(store, std::move(collections), sum, errs).Run();
}

}  // namespace pim
