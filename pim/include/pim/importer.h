// Import of iCalendar (.ics) and vCard (.vcf) files and vdir folders into the
// PIM store.
//
// One call is one transaction: every file is read first, and when any of
// them is malformed nothing at all is stored. Items carrying a UID that the
// store already holds update that item instead of adding a second one.
// Timed appointments are stored in UTC (floating times read in the device
// zone); all-day items keep their days. A vCard date without a year is kept
// on the contact but is never shown as a birthday or anniversary; the summary
// counts such dates.
#pragma once

#include <cstddef>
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
};

// Called after every 1000 stored items and once at the end: (stored, total).
using ImportProgress = std::function<void(std::size_t done, std::size_t total)>;

// Imports files and folders (a folder's .ics and .vcf files, sorted by name,
// subfolders included). False when anything was malformed or could not be
// stored; then *errors says what and where, and the store is unchanged.
bool ImportFiles(PimStore& store, const std::vector<std::string>& paths, ImportSummary* summary,
                 std::vector<ImportDiagnostic>* errors, const ImportProgress& progress = {});

// Mapping rules shared by the readers, exposed for tests.
int ImportanceFromPriority(int priority);  // 1-4 high (2), 0 and 5 normal (1), 6-9 low (0)

}  // namespace pim
