/*
 * Runs one two-way sync between the PIM store and folders of calendar and card files, inside one
 * store transaction. Load reads the sync records and item revisions, and ReadFiles reads and
 * hashes every listed file. Each file is then settled against its record or, lacking one, by UID;
 * records whose file vanished delete their item; and device items without a record are planned as
 * new files. Settling only plans writes and removals, which CarryOutFileChanges carries out before
 * SaveRecords rewrites the records and the transaction commits. Fail reports only the first error
 * and keeps the run from committing.
 */
#include "pim/sync/sync_run.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "pim/sync/atomic_file.h"
#include "pim/sync/content_hash.h"
#include "pim/sync/ics_writer.h"
#include "pim/sync/utc_stamp.h"
#include "pim/store/sqlite_util.h"

namespace pim {
namespace {

namespace fs = std::filesystem;

std::string Join(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// A file name from a UID: letters, digits and ".-_@" kept, the rest "_".
std::string SafeName(const std::string& uid) {
    // Truncates to 200 characters before mapping, so the name stays bounded. A name that ends up
    // empty or starts with a dot gets "item" in front. For example, "a/b:c" becomes "a_b_c" and
    // ".x" becomes "item.x".
    constexpr size_t kMaxLength = 200;
    std::string name;
    for (char c : uid.substr(0, kMaxLength)) {
        bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '@' || c == '.';
        name += kept ? c : '_';
    }
    if (name.empty() || name[0] == '.') name.insert(0, "item");
    return name;
}

// Only contacts go to card files; appointments and tasks both go to calendar files.
FileFormat FormatOfKind(PimKind kind) { return kind == PimKind::Contact ? FileFormat::Cards : FileFormat::Calendar; }

const char* ExtensionOf(FileFormat format) { return format == FileFormat::Cards ? ".vcf" : ".ics"; }

// Any kind other than appointment and task is named contact.
std::string KindName(PimKind kind) {
    switch (kind) {
        case PimKind::Appointment: return "appointment";
        case PimKind::Task: return "task";
        default: return "contact";
    }
}

}  // namespace

// state_ works on the store's own connection, so record changes fall inside the same transaction
// as item changes.
SyncRun::SyncRun(PimStore& store, std::vector<Collection> collections, SyncSummary& summary,
                 std::vector<ImportDiagnostic>& errors)
    : store_(store), collections_(std::move(collections)), summary_(summary), errors_(errors),
      state_(store.connection()) {}

// Only the first failure reaches errors_; later ones just keep failed_ set.
void SyncRun::Fail(const std::string& what) {
    if (!failed_) errors_.push_back({store_.path(), 0, what});
    failed_ = true;
}

// Settling and planning all run before any file is touched. If any step failed, the run returns
// before writing and without committing.
bool SyncRun::Run() {
    Transaction transaction = store_.BeginTransaction();
    if (!transaction.active()) {
        Fail(transaction.beginResult().message);
        return false;
    }
    if (!Load()) return false;
    ReadFiles();
    for (const auto& file : files_) SettleFile(file);
    SettleMissingFiles();
    PlanNewDeviceItems();
    if (failed_) return false;
    // Files first: a record is committed only for a file already in place.
    CarryOutFileChanges();
    if (!SaveRecords()) return false;
    PimResult committed = transaction.Commit();
    if (!committed.ok()) Fail(committed.message);
    return !failed_;
}

// Both lookups hold pointers into records_, so records_ must not change after this point.
bool SyncRun::Load() {
    auto records = state_.Records();
    auto revisions = state_.ItemRevisions();
    auto tag = state_.StoreTag();
    if (!records || !revisions || !tag) {
        Fail("cannot read the sync records: " + ErrorText(store_.connection()));
        return false;
    }
    records_ = std::move(*records);
    revisions_ = std::move(*revisions);
    storeTag_ = *tag;
    for (const auto& record : records_) {
        recordByKey_[{record.collection, record.file}] = &record;
        recordByOid_[record.oid] = &record;
    }
    return true;
}

// Every listed file goes into present_ even when it cannot be read. Its record is then not treated
// as missing, and its item stays. The hash stays empty for a file that was not read.
void SyncRun::ReadFiles() {
    for (const auto& collection : collections_) {
        for (const auto& name : collection.files) {
            File file{&collection, name, Join(collection.path, name), ReadWholeFile(Join(collection.path, name)), {}};
            if (file.content.outcome == ReadOutcome::Read) file.hash = ContentHash(file.content.text);
            present_.insert({collection.path, name});
            files_.push_back(std::move(file));
        }
    }
}

// An OID with no revision, meaning the item is gone, counts as changed, and so does any revision
// that differs from the one recorded at the last sync.
bool SyncRun::DeviceChanged(const SyncRecord& record) const {
    auto found = revisions_.find(record.oid);
    return found == revisions_.end() || found->second != record.revision;
}

// Missing or unreadable files are only reported; no record or item changes for them.
void SyncRun::SettleFile(const File& file) {
    if (file.content.outcome == ReadOutcome::Missing) {
        summary_.skipped.push_back({file.path, 0, "removed during the sync; left for the next one"});
        return;
    }
    if (file.content.outcome == ReadOutcome::Failed) {
        summary_.skipped.push_back({file.path, 0, "cannot read the file: " + file.content.error});
        return;
    }
    auto record = recordByKey_.find({file.collection->path, file.name});
    if (record != recordByKey_.end()) SettleKnownFile(file, *record->second);
    else SettleNewFile(file);
}

// An unchanged hash means the server side did not change, so the device decides. Nothing happens
// if the item's revision is the same, the file is removed if the item is gone, and otherwise the
// file is rewritten from the item. A changed hash means the file wins, and a device edit with
// different content is first saved as a conflict copy.
void SyncRun::SettleKnownFile(const File& file, const SyncRecord& record) {
    bool exists = Exists(record.oid);
    if (file.hash == record.hash) {
        if (!DeviceChanged(record)) {
            ++summary_.unchanged;
        } else if (!exists) {
            removals_.push_back({record.oid, file.path});
        } else if (auto device = LoadItem(record.oid)) {
            writes_.push_back({record.oid, file.collection, file.name, FileTextOf(*device)});
        }
        return;
    }
    std::string cancelled;
    auto parsed = Parse(file, &cancelled);
    // A cancelled event drops the record and deletes the item, with a conflict copy when the
    // device changed the item.
    if (!cancelled.empty()) {
        droppedRecords_.push_back(record.oid);
        return SettleCancelled(record.oid, exists && DeviceChanged(record), file);
    }
    if (!parsed || !UidIsFree(*parsed, record.oid, file)) return;
    if (exists && KindOfOid(record.oid) != KindOf(*parsed)) {  // an event became a to-do: a new item
        // The old item is deleted and the parsed one is added under a new OID; the old record is
        // dropped at the counter step below.
        if (!store_.DeleteItem(record.oid).ok()) return Fail("cannot remove item " + std::to_string(record.oid));
        exists = false;
    }
    if (exists && DeviceChanged(record)) {
        auto device = LoadItem(record.oid);
        if (device && !SameContent(*device, *parsed)) PlanConflictCopy(file, *device);
    }
    // The note is written only when the device item already had a UID; an item without one takes
    // the file's UID with no note.
    if (exists) {
        auto device = LoadItem(record.oid);
        if (device && !UidOf(*device).empty() && UidOf(*device) != UidOf(*parsed))
            summary_.notes.push_back(file.path + ": the UID changed from " + UidOf(*device) + " to " +
                                     UidOf(*parsed) + "; the item takes the new one");
    }
    // An OID of 0 makes StoreItem add a new item rather than update one.
    SetOid(*parsed, exists ? record.oid : 0);
    if (!StoreItem(*parsed, file.path) || !KeepSource(OidOf(*parsed), file.content.text)) return;
    ++(exists ? summary_.updated : summary_.added);
    // A newly added item has a new OID, so the record under the old OID is dropped and a new
    // record is added.
    if (!exists) droppedRecords_.push_back(record.oid);
    newRecords_.push_back({OidOf(*parsed), file.collection->path, file.name, file.hash});
}

// A file with no record is matched to a stored item by UID, then by a device item's fallback UID
// (a file a killed sync left behind). Failing both, it adds a new item. settled_ marks the item,
// so SettleMissingFiles and PlanNewDeviceItems leave it alone.
void SyncRun::SettleNewFile(const File& file) {
    std::string cancelled;
    auto parsed = Parse(file, &cancelled);
    if (!cancelled.empty()) {
        // Only an item no other present file holds goes with the cancelled event.
        auto existing = store_.FindByUid(PimKind::Appointment, cancelled);
        if (!existing) return;
        auto owner = recordByOid_.find(*existing);
        if (owner != recordByOid_.end() && present_.count({owner->second->collection, owner->second->file})) return;
        if (owner != recordByOid_.end()) droppedRecords_.push_back(*existing);
        // Only an item with a record can have changed on the device; an item without one gets no
        // conflict copy.
        return SettleCancelled(*existing, owner != recordByOid_.end() && DeviceChanged(*owner->second), file);
    }
    if (!parsed) return;
    std::optional<Oid> existing;
    if (!UidOf(*parsed).empty()) existing = store_.FindByUid(KindOf(*parsed), UidOf(*parsed));
    if (!existing) existing = DeviceItemOfUid(*parsed);
    // Passing the matched OID lets UidIsFree accept a UID that this same item already holds.
    if (!UidIsFree(*parsed, existing.value_or(0), file)) return;
    if (existing) {
        auto owner = recordByOid_.find(*existing);
        // An item whose recorded file is still present keeps that file, and this second file with
        // the same UID is skipped.
        if (owner != recordByOid_.end() && present_.count({owner->second->collection, owner->second->file})) {
            summary_.skipped.push_back({file.path, 1, "the UID " + UidOf(*parsed) + " is the one of " +
                                                          Join(owner->second->collection, owner->second->file) +
                                                          "; this file is left out"});
            return;
        }
    }
    SetOid(*parsed, existing.value_or(0));
    if (!StoreItem(*parsed, file.path) || !KeepSource(OidOf(*parsed), file.content.text)) return;
    ++(existing ? summary_.updated : summary_.added);
    settled_.insert(OidOf(*parsed));
    newRecords_.push_back({OidOf(*parsed), file.collection->path, file.name, file.hash});
}

// An event cancelled on the server leaves the device; a version the device
// changed since the last sync is kept as a conflict copy.
void SyncRun::SettleCancelled(Oid oid, bool deviceChanged, const File& file) {
    // Returns without counting anything when the item is already gone.
    if (!Exists(oid)) return;
    if (deviceChanged)
        if (auto device = LoadItem(oid)) PlanConflictCopy(file, *device);
    if (!store_.DeleteItem(oid).ok()) return Fail("cannot remove item " + std::to_string(oid));
    settled_.insert(oid);
    // Removing the revision keeps later steps from treating the deleted item as a device item.
    revisions_.erase(oid);
    ++summary_.removed;
}

// A file a killed sync wrote for an item made on the device: its UID is the
// one FallbackUid gives that item, which the rolled-back store lost.
std::optional<Oid> SyncRun::DeviceItemOfUid(const SyncItem& item) {
    // Accepts the OID only in these cases. Rebuilding FallbackUid from it gives the exact UID, so
    // the store tag matches. The item exists with the same kind and has no record. It still has no
    // UID of its own. For example, digits 0000002a name OID 42.
    const std::string& uid = UidOf(item);
    constexpr size_t kOidDigits = 8;
    const std::string prefix = "daybrite-";
    if (uid.rfind(prefix, 0) != 0 || uid.size() < prefix.size() + kOidDigits) return std::nullopt;
    Oid oid = 0;
    const char* digits = uid.data() + prefix.size();
    // from_chars must read exactly the eight digits; a sign or any non-hex character among them
    // rejects the UID.
    auto parsed = std::from_chars(digits, digits + kOidDigits, oid, 16);
    if (parsed.ec != std::errc() || parsed.ptr != digits + kOidDigits) return std::nullopt;
    if (uid != FallbackUid(oid, storeTag_) || !Exists(oid) || recordByOid_.count(oid) || KindOfOid(oid) != KindOf(item))
        return std::nullopt;
    auto device = LoadItem(oid);
    if (!device || !UidOf(*device).empty()) return std::nullopt;
    return oid;
}

// Stores the file text as the item's source, which FileTextOf later passes to ItemFileText
// together with the item.
bool SyncRun::KeepSource(Oid oid, const std::string& text) {
    PimResult kept = store_.SetItemSource(oid, text);
    if (!kept.ok()) Fail("cannot keep the source of item " + std::to_string(oid) + ": " + kept.message);
    return kept.ok();
}

// Returns empty text and sets failed_ when the source cannot be read; the run then stops before
// writing any file.
std::string SyncRun::FileTextOf(const SyncItem& item) {
    auto source = store_.ItemSource(OidOf(item));
    if (!source) {
        Fail("cannot read the source of item " + std::to_string(OidOf(item)) + ": " + ErrorText(store_.connection()));
        return {};
    }
    return ItemFileText(item, *source);
}

// Records of this run's collections whose file is gone: the item goes too.
void SyncRun::SettleMissingFiles() {
    std::set<std::string> synced;
    for (const auto& collection : collections_) synced.insert(collection.path);
    for (const auto& record : records_) {
        // Only records of folders in this run are considered, so a folder not synced this time
        // keeps its items.
        if (!synced.count(record.collection) || present_.count({record.collection, record.file})) continue;
        if (settled_.count(record.oid)) continue;  // its item moved to another file
        droppedRecords_.push_back(record.oid);
        if (!Exists(record.oid)) continue;
        // A device edit since the last sync is kept as a conflict copy under the vanished file's
        // name.
        if (DeviceChanged(record))
            if (auto device = LoadItem(record.oid)) PlanConflictCopy(record.collection, record.file, *device);
        if (!store_.DeleteItem(record.oid).ok()) return Fail("cannot remove item " + std::to_string(record.oid));
        ++summary_.removed;
    }
}

// New device items have a revision but no record and were not settled in this run. Sorting by OID
// keeps the order of writes, and so the file names chosen, the same from run to run.
void SyncRun::PlanNewDeviceItems() {
    std::vector<Oid> fresh;
    for (const auto& [oid, revision] : revisions_)
        if (!recordByOid_.count(oid) && !settled_.count(oid)) fresh.push_back(oid);
    std::sort(fresh.begin(), fresh.end());
    std::map<PimKind, int> homeless;
    int demo = 0;
    for (Oid oid : fresh) {
        auto item = LoadItem(oid);
        if (!item) continue;
        // Demo items are only counted and never written.
        if (UidOf(*item).rfind(kDemoUidPrefix, 0) == 0) {
            ++demo;
            continue;
        }
        const Collection* target = TargetFor(KindOf(*item));
        if (!target) {
            ++homeless[KindOf(*item)];
            continue;
        }
        // An item without a UID gets FallbackUid and is stored first, so the written file carries
        // it and DeviceItemOfUid can match that file back to this OID.
        if (UidOf(*item).empty()) {
            SetUid(*item, FallbackUid(oid, storeTag_));
            if (!StoreItem(*item, "item " + std::to_string(oid))) continue;
        }
        std::string name = NewFileName(*target, *item);
        writes_.push_back({oid, target, name, FileTextOf(*item)});
    }
    if (demo > 0)
        summary_.notes.push_back(std::to_string(demo) + " demo item" + (demo == 1 ? "" : "s") +
                                 " of the device kept back: demo items never leave the device");
    for (const auto& [kind, count] : homeless)
        summary_.notes.push_back(std::to_string(count) + " new " + KindName(kind) +
                                 (count == 1 ? "" : "s") + " of the device kept back: no " +
                                 (kind == PimKind::Contact ? "address book" : "calendar") + " the sync can write to among the folders");
}

// The collection the user chose, else the first of the kind, else an empty
// one (which takes the first kind that needs it); never one the sync cannot
// write to.
const Collection* SyncRun::TargetFor(PimKind kind) {
    // A chosen folder of format Other is given the wanted format, so a later kind of the other
    // format does not pick it. A folder counts as writable when access grants W_OK.
    FileFormat wanted = FormatOfKind(kind);
    auto writable = [](const Collection& c) { return access(c.path.c_str(), W_OK) == 0; };
    for (auto& collection : collections_)
        if (collection.forNewItems && (collection.format == wanted || collection.format == FileFormat::Other) &&
            writable(collection)) {
            collection.format = wanted;
            return &collection;
        }
    for (const auto& collection : collections_)
        if (collection.format == wanted && writable(collection)) return &collection;
    for (auto& collection : collections_) {
        if (collection.format != FileFormat::Other || !writable(collection)) continue;
        collection.format = wanted;
        return &collection;
    }
    return nullptr;
}

// A name is taken when the folder holds a file of that name or a write already planned uses it;
// then the OID goes before the extension. For example, UID abc with OID 7 gives abc.ics, or
// abc-7.ics when taken.
std::string SyncRun::NewFileName(const Collection& collection, const SyncItem& item) {
    std::string extension = ExtensionOf(FormatOfKind(KindOf(item)));
    std::string name = SafeName(UidOf(item)) + extension;
    auto taken = [&](const std::string& candidate) {
        if (present_.count({collection.path, candidate})) return true;
        return std::any_of(writes_.begin(), writes_.end(), [&](const PlannedWrite& w) {
            return w.collection == &collection && w.file == candidate;
        });
    };
    if (taken(name)) name = SafeName(UidOf(item)) + "-" + std::to_string(OidOf(item)) + extension;
    return name;
}

void SyncRun::PlanConflictCopy(const File& file, const SyncItem& device) {
    PlanConflictCopy(file.collection->path, file.name, device);
}

// A conflict copy's write has OID 0, which CarryOutFileChanges counts as a copy and keeps no
// record for. Its name is the original file name, extension included, followed by .conflict- and a
// UTC stamp.
void SyncRun::PlanConflictCopy(const std::string& collection, const std::string& name, const SyncItem& device) {
    const Collection* owner = nullptr;
    for (const auto& c : collections_)
        if (c.path == collection) owner = &c;
    writes_.push_back({0, owner, name + ".conflict-" + UtcStampNow(), FileTextOf(device)});
}

// Errors are always reported as skips; warnings are kept only when an item was read.
std::optional<SyncItem> SyncRun::Parse(const File& file, std::string* cancelledUid) {
    FileRead read = ReadItemFile(file.content.text, file.path, file.collection->format);
    *cancelledUid = read.cancelledUid;
    for (auto& error : read.errors) summary_.skipped.push_back(std::move(error));
    if (!read.item) return std::nullopt;
    for (auto& warning : read.warnings) summary_.warnings.push_back(std::move(warning));
    return read.item;
}

// False (reported) when another file of this run, or another stored item,
// already has the item's UID.
bool SyncRun::UidIsFree(const SyncItem& item, Oid owner, const File& file) {
    const std::string& uid = UidOf(item);
    if (uid.empty()) return true;
    std::string key = std::to_string(static_cast<int>(KindOf(item))) + uid;
    auto [taken, inserted] = uidFiles_.emplace(key, file.path);
    if (!inserted) {
        summary_.skipped.push_back({file.path, 1, "the UID " + uid + " is the one of " + taken->second +
                                                      "; this file is left out"});
        return false;
    }
    auto holder = store_.FindByUid(KindOf(item), uid);
    if (holder && owner != 0 && *holder != owner) {
        summary_.skipped.push_back({file.path, 1, "the UID " + uid + " belongs to another item (OID " +
                                                      std::to_string(*holder) + "); this file is left out"});
        uidFiles_.erase(key);
        return false;
    }
    return true;
}

// Categories are added to the store before the item. An Invalid result skips only this item, while
// any other error fails the whole run.
bool SyncRun::StoreItem(SyncItem& item, const std::string& where) {
    PimResult result = std::visit(
        [this](auto& i) {
            if (!i.categories.empty())
                if (PimResult added = store_.AddCategories(i.categories); !added.ok()) return added;
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, Appointment>) return i.oid ? store_.UpdateAppointment(i) : store_.AddAppointment(i);
            else if constexpr (std::is_same_v<T, Task>) return i.oid ? store_.UpdateTask(i) : store_.AddTask(i);
            else return i.oid ? store_.UpdateContact(i) : store_.AddContact(i);
        },
        item);
    if (result.status == PimStatus::Invalid) {
        summary_.skipped.push_back({where, 0, result.message});
        return false;
    }
    if (!result.ok()) Fail(where + ": " + result.message);
    return result.ok();
}

// Fails the run when the kind is unknown or the item cannot be read.
std::optional<SyncItem> SyncRun::LoadItem(Oid oid) {
    std::optional<SyncItem> item;
    switch (KindOfOid(oid)) {
        case PimKind::Appointment:
            if (auto a = store_.GetAppointment(oid)) item = std::move(*a);
            break;
        case PimKind::Task:
            if (auto t = store_.GetTask(oid)) item = std::move(*t);
            break;
        case PimKind::Contact:
            if (auto c = store_.GetContact(oid)) item = std::move(*c);
            break;
        default: break;
    }
    if (!item) Fail("cannot read item " + std::to_string(oid));
    return item;
}

// Each write is atomic. A failed write is reported and its record left as it was, so the next sync
// tries again. A successful item write stores the written text as the source and a record with its
// hash, so the next run sees the file as unchanged. A removal drops its record only once the file
// is gone.
void SyncRun::CarryOutFileChanges() {
    std::set<Oid> unwritten;
    for (const auto& write : writes_) {
        std::string path = Join(write.collection->path, write.file);
        if (auto error = WriteFileAtomically(path, write.text)) {
            summary_.skipped.push_back({path, 0, *error + "; the device's version waits for the next sync"});
            unwritten.insert(write.oid);
            continue;
        }
        if (write.oid == 0) {
            summary_.conflictCopies.push_back(path);
            continue;
        }
        ++summary_.written;
        // A failing KeepSource stops the remaining writes and removals, and failed_ then keeps the
        // run from committing.
        if (!KeepSource(write.oid, write.text)) return;
        newRecords_.push_back({write.oid, write.collection->path, write.file, ContentHash(write.text)});
    }
    for (const auto& [oid, path] : removals_) {
        if (auto error = RemoveFileDurably(path)) {
            summary_.skipped.push_back({path, 0, *error});
            continue;
        }
        ++summary_.deleted;
        droppedRecords_.push_back(oid);
    }
}

// Drops run before puts, so an OID that is both dropped and recorded again ends up with its new
// record. Each new record takes the item's current revision, so the changes this run made do not
// count as device edits next time.
bool SyncRun::SaveRecords() {
    for (Oid oid : droppedRecords_)
        if (!state_.Remove(oid)) Fail("cannot save the sync records: " + ErrorText(store_.connection()));
    for (const auto& planned : newRecords_) {
        auto revision = state_.RevisionOf(planned.oid);
        if (!revision || !state_.Put({planned.oid, planned.collection, planned.file, planned.hash, *revision}))
            Fail("cannot save the sync records: " + ErrorText(store_.connection()));
    }
    return !failed_;
}

}  // namespace pim
