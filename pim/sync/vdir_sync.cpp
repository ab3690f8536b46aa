/*
 * Syncs the store with the collections found under every named folder. All folders are scanned
 * before anything is synced, and `summary` or `errors` may be null, in which case locals take
 * their place.
 */
#include "pim/vdir_sync.h"

#include "pim/store/ical_side.h"
#include "pim/sync/sync_run.h"
#include "pim/sync/vdir_scan.h"

namespace pim {
namespace ical {

bool SyncFolders(PimStore& store, const std::vector<std::string>& folders, SyncSummary* summary,
                 std::vector<ImportDiagnostic>* errors) {
    SyncSummary localSummary;
    std::vector<ImportDiagnostic> localErrors;
    SyncSummary& sum = summary ? *summary : localSummary;
    std::vector<ImportDiagnostic>& errs = errors ? *errors : localErrors;
    // The summary is reset on every call, so a caller's earlier totals never carry over.
    sum = SyncSummary();
    std::vector<Collection> collections;
    for (const auto& folder : folders) {
        std::string error;
        if (!FindCollections(folder, &collections, &error)) errs.push_back({folder, 0, error});
    }
    // A single folder that cannot be scanned stops the whole run before SyncRun touches the store.
    if (!errs.empty()) return false;
    return SyncRun(store, std::move(collections), sum, errs).Run();
}

}  // namespace ical
}  // namespace pim
