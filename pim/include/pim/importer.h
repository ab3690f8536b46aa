// Import of iCalendar (.ics) and vCard (.vcf) files and vdir folders into the
// PIM store.
//
// One call is one transaction: files are read line by line and each item is
// stored as soon as it is read, so memory follows the largest item, not the
// files; when any file is broken in its structure (unbalanced BEGIN/END, a
// line that is no property, not a calendar at all) the transaction is rolled
// back and nothing at all is stored. Damage inside a
// well-formed file is mended where the format says how, else the property is
// dropped or the component skipped; each mend is a warning and the rest is
// stored, as the calendar programs people export from expect. Items carrying a UID that the
// store already holds update that item instead of adding a second one.
// Timed appointments are stored in UTC (floating times read in the device
// zone); all-day items keep their days. A vCard date without a year is kept
// on the contact but is never shown as a birthday or anniversary; the summary
// counts such dates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pim/pim_store.h"

namespace pim {

struct ImportDiagnostic {
    std::string file;
    int line = 0;  // 1-based; 0 when the problem is the file as a whole
    std::string message;
    std::string ToString() const;  // "FILE:LINE: message"
};

// What was done about a part of a file that could not be taken as written.
enum class ImportRepair {
    PropertyRepaired,   // read another way (an unknown zone as local time)
    PropertyDropped,    // unreadable, left out
    ComponentSkipped,   // an item that cannot stand (no start)
    DuplicateReplaced,  // a second item with the same UID lost to the other
    NotUtf8,            // lines holding bytes that are not UTF-8
};

struct ImportWarning {
    ImportDiagnostic where;
    ImportRepair repair;
};

struct ImportSummary {
    int appointmentsAdded = 0;
    int appointmentsUpdated = 0;
    int tasksAdded = 0;
    int tasksUpdated = 0;
    int contactsAdded = 0;
    int contactsUpdated = 0;
    int removed = 0;        // cancelled events whose UID the store held
    int yearlessDates = 0;  // vCard dates kept without a year
    int files = 0;
    std::vector<ImportWarning> warnings;  // in file order

    int Count(ImportRepair repair) const;
};

// Called after every 1000 stored items and once at the end, with the bytes
// of the input read so far and in all.
using ImportProgress = std::function<void(std::uint64_t bytesRead, std::uint64_t bytesTotal)>;

// Imports files and folders (a folder's .ics and .vcf files, sorted by name,
// subfolders included). False when a file's structure was broken or an item
// could not be stored; then *errors says what and where, and the store is
// unchanged. Mended damage is listed in summary->warnings.
bool ImportFiles(PimStore& store, const std::vector<std::string>& paths, ImportSummary* summary,
                 std::vector<ImportDiagnostic>* errors, const ImportProgress& progress = {});

// Mapping rules shared by the readers, exposed for tests.
int ImportanceFromPriority(int priority);  // 1-4 high (2), 0 and 5 normal (1), 6-9 low (0)

}  // namespace pim
