// The store's iCalendar and Unicode side: everything that needs libical or
// ICU (recurrence rules, zones given as VTIMEZONE text, import, export, the
// vdir sync, case folding and collation) lives in a library of its own,
// libdaybrite-pim-ical, that the store loads the first time one of them is
// called. A process that only reads the store (a day's listing) never maps
// libical or ICU, which cost more to load than the listing costs to run.
//
// The public functions (pim/recurrence.h, importer.h, exporter.h,
// vdir_sync.h, vdir_watch.h) are defined in the store as calls through the
// table below; their implementations are the pim::ical functions, defined in
// the ical library under those distinct names so that calls never loop back
// through the table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pim/exporter.h"
#include "pim/importer.h"
#include "pim/recurrence.h"
#include "pim/vdir_sync.h"
#include "pim/vdir_watch.h"

namespace pim {

namespace ical {

std::vector<Occurrence> ExpandOccurrences(const Appointment& series, PimTicks rangeStart, PimTicks rangeEnd,
                                          std::size_t maxOccurrences);
PimTicks SeriesLastEnd(const Appointment& series);
bool IsValidRrule(const std::string& rrule);

bool ImportFiles(PimStore& store, const std::vector<std::string>& paths, ImportSummary* summary,
                 std::vector<ImportDiagnostic>* errors, const ImportProgress& progress);
PimResult ExportCalendar(PimStore& store, const std::string& path, int* count);
PimResult ExportContacts(PimStore& store, const std::string& path, int* count);
bool SyncFolders(PimStore& store, const std::vector<std::string>& folders, SyncSummary* summary,
                 std::vector<ImportDiagnostic>* errors);
bool WatchAndSync(PimStore& store, const std::vector<std::string>& folders, int stopFd, const SyncReport& report,
                  std::string* error, const WatchTiming& timing);

// The UTC offset of a zone given as a whole VTIMEZONE text at a UTC instant;
// false when the text is no zone libical can read.
bool DefinedZoneOffset(const std::string& vtimezone, PimTicks utc, PimTicks* offset);

// Full Unicode case folding (unique category names) and the dictionary
// order people read a list in ("Ärger" beside "Arbeit").
std::u16string FoldCase(std::u16string_view text);
bool CollatesBefore(std::u16string_view a, std::u16string_view b);

}  // namespace ical

struct IcalSide {
    decltype(&ical::ExpandOccurrences) expandOccurrences;
    decltype(&ical::SeriesLastEnd) seriesLastEnd;
    decltype(&ical::IsValidRrule) isValidRrule;
    decltype(&ical::ImportFiles) importFiles;
    decltype(&ical::ExportCalendar) exportCalendar;
    decltype(&ical::ExportContacts) exportContacts;
    decltype(&ical::SyncFolders) syncFolders;
    decltype(&ical::WatchAndSync) watchAndSync;
    decltype(&ical::DefinedZoneOffset) definedZoneOffset;
    decltype(&ical::FoldCase) foldCase;
    decltype(&ical::CollatesBefore) collatesBefore;
};

// The ical side, got once through LoadIcalSide.
const IcalSide& Ical();

// How this process gets its ical side. The store library loads the ical
// library beside itself (ical_loader.cpp), and a process without it cannot
// read a recurrence rule and ends with a message saying so. A program that
// carries the store's code in itself, instead of linking the store library,
// brings its own.
const IcalSide* LoadIcalSide();

}  // namespace pim

// The ical library's one entry point, looked up by name.
extern "C" const pim::IcalSide* daybrite_pim_ical_side();
