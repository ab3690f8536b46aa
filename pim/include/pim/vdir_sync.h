// Two-way sync of the store with vdir folders (one folder per collection,
// one .ics or .vcf file per item), as a CalDAV / CardDAV sync tool mirrors a
// server into them.
//
// A sync makes the store and the folders agree. A file whose content hash
// changed since the last sync updates its item, a new file adds one (or
// takes over a stored item with its UID), a removed file removes its item.
// An item changed on the device is written back over its file, a new one as
// a new file named by its UID (items made on the device get a UID then), a
// deleted one removes its file. When both sides changed, the folder wins
// (the server is the reference) and the device's version is kept beside the
// file as "FILE.conflict-YYYYMMDDTHHMMSSZ", a name sync tools pass over.
//
// Items whose UID starts with kDemoUidPrefix are the demo device's own and
// are never written to a folder: a user's server gets none of them.
//
// Safety: the store's changes and the sync records are one transaction,
// committed only after every file write (temporary name, flushed, renamed)
// is done. A sync killed before the commit leaves the store as it was; the
// files it already wrote are whole, and the next sync finds that they match
// the device's items and takes them without a conflict. A file that cannot
// be read or parsed, that vanished during the sync, or whose UID another
// file already has is reported with FILE:LINE and left alone, its item
// untouched, and the rest of the sync goes on.
#pragma once

#include <string>
#include <vector>

#include "pim/importer.h"
#include "pim/pim_store.h"

namespace pim {

inline constexpr const char* kDemoUidPrefix = "daybrite-demo-";

struct SyncSummary {
    int added = 0;         // items added to the store from new files
    int updated = 0;       // items updated from changed files
    int removed = 0;       // items removed because their file was
    int written = 0;       // files written from the device (new or changed items)
    int deleted = 0;       // files removed because their item was
    int unchanged = 0;     // files that matched their item
    std::vector<std::string> conflictCopies;  // paths of device versions kept beside a file
    std::vector<ImportDiagnostic> skipped;    // files left alone, with why (FILE:LINE)
    std::vector<ImportWarning> warnings;      // mended damage in files that were taken
    std::vector<std::string> notes;           // what the sync could not do about the device side

    int SkippedFiles() const;  // distinct files among `skipped`
    // "sync: 1 added, 2 updated, 0 removed on the device; 3 files written, 0
    // deleted; 1 conflict; 0 files skipped"
    std::string Line() const;
};

// Syncs the collections of `folders`. False when the sync could not run at
// all (a path that is no vdir, the store failing); then *errors says why and
// neither the store nor the folders were changed by it.
bool SyncFolders(PimStore& store, const std::vector<std::string>& folders, SyncSummary* summary,
                 std::vector<ImportDiagnostic>* errors);

}  // namespace pim
