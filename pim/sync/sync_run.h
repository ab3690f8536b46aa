// One sync of the store with a set of collections (see pim/vdir_sync.h for
// what a sync does). The run reads every file, settles each one against its
// record in one store transaction, writes the device's side to the folders,
// and only then records what it did and commits.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "pim/sync/atomic_file.h"
#include "pim/sync/file_item.h"
#include "pim/sync/sync_state.h"
#include "pim/sync/vdir_scan.h"
#include "pim/vdir_sync.h"

namespace pim {

class SyncRun {
public:
    SyncRun(PimStore& store, std::vector<Collection> collections, SyncSummary& summary,
            std::vector<ImportDiagnostic>& errors);
    // False when the store failed; the transaction is then rolled back.
    bool Run();

private:
    struct File {
        const Collection* collection;
        std::string name;
        std::string path;
        FileText content;
        std::string hash;
    };
    struct PlannedWrite {
        Oid oid;  // 0 for a conflict copy, which keeps no record
        const Collection* collection;
        std::string file;
        std::string text;
    };
    struct PlannedRecord {
        Oid oid;
        std::string collection;
        std::string file;
        std::string hash;
    };
    using Key = std::pair<std::string, std::string>;  // collection, file

    bool Load();
    void ReadFiles();
    void SettleFile(const File& file);
    void SettleKnownFile(const File& file, const SyncRecord& record);
    void SettleNewFile(const File& file);
    void SettleMissingFiles();
    void PlanNewDeviceItems();
    void CarryOutFileChanges();
    bool SaveRecords();

    // nullopt (reported) for a file the readers refuse, and, with
    // *cancelledUid set, for a cancelled event.
    std::optional<SyncItem> Parse(const File& file, std::string* cancelledUid);
    void SettleCancelled(Oid oid, bool deviceChanged, const File& file);
    std::optional<Oid> DeviceItemOfUid(const SyncItem& item);
    bool KeepSource(Oid oid, const std::string& text);
    std::string FileTextOf(const SyncItem& item);
    bool UidIsFree(const SyncItem& item, Oid owner, const File& file);
    bool StoreItem(SyncItem& item, const std::string& where);
    bool DeviceChanged(const SyncRecord& record) const;
    bool Exists(Oid oid) const { return revisions_.count(oid) != 0; }
    std::optional<SyncItem> LoadItem(Oid oid);
    void PlanConflictCopy(const File& file, const SyncItem& device);
    void PlanConflictCopy(const std::string& collection, const std::string& name, const SyncItem& device);
    const Collection* TargetFor(PimKind kind);
    std::string NewFileName(const Collection& collection, const SyncItem& item);
    void Fail(const std::string& what);

    PimStore& store_;
    std::vector<Collection> collections_;
    SyncSummary& summary_;
    std::vector<ImportDiagnostic>& errors_;
    SyncState state_;
    bool failed_ = false;

    std::vector<File> files_;
    std::map<Key, const SyncRecord*> recordByKey_;
    std::unordered_map<Oid, const SyncRecord*> recordByOid_;
    std::vector<SyncRecord> records_;
    std::unordered_map<Oid, std::int64_t> revisions_;
    std::set<Key> present_;          // files listed in this run, readable or not
    std::map<std::string, std::string> uidFiles_;  // kind+UID -> file, for files taken in this run
    std::set<Oid> settled_;          // items whose record this run replaces
    std::string storeTag_;

    std::vector<PlannedWrite> writes_;
    std::vector<std::pair<Oid, std::string>> removals_;  // item, file path
    std::vector<PlannedRecord> newRecords_;
    std::vector<Oid> droppedRecords_;
};

}  // namespace pim
