// The store's calls into its ical side, through the table it gets once.
#include "pim/store/ical_side.h"

#include "pim/store/store_internal.h"

namespace pim {

// The function-local static runs LoadIcalSide once, on the first call, with thread-safe
// initialisation. LoadIcalSide aborts when the library or its entry point is missing, so side is
// never null here.
const IcalSide& Ical() {
    static const IcalSide* side = LoadIcalSide();
    return *side;
}

// Each wrapper below forwards through the table to the pim::ical function of the same name,
// loading the library on first use.
std::vector<Occurrence> ExpandOccurrences(const Appointment& series, PimTicks rangeStart, PimTicks rangeEnd,
                                          std::size_t maxOccurrences) {
    return Ical().expandOccurrences(series, rangeStart, rangeEnd, maxOccurrences);
}

PimTicks SeriesLastEnd(const Appointment& series) { return Ical().seriesLastEnd(series); }

bool IsValidRrule(const std::string& rrule) { return Ical().isValidRrule(rrule); }

bool ImportFiles(PimStore& store, const std::vector<std::string>& paths, ImportSummary* summary,
                 std::vector<ImportDiagnostic>* errors, const ImportProgress& progress) {
    return Ical().importFiles(store, paths, summary, errors, progress);
}

PimResult ExportCalendar(PimStore& store, const std::string& path, int* count) {
    return Ical().exportCalendar(store, path, count);
}

PimResult ExportContacts(PimStore& store, const std::string& path, int* count) {
    return Ical().exportContacts(store, path, count);
}

bool SyncFolders(PimStore& store, const std::vector<std::string>& folders, SyncSummary* summary,
                 std::vector<ImportDiagnostic>* errors) {
    return Ical().syncFolders(store, folders, summary, errors);
}

bool WatchAndSync(PimStore& store, const std::vector<std::string>& folders, int stopFd, const SyncReport& report,
                  std::string* error, const WatchTiming& timing) {
    return Ical().watchAndSync(store, folders, stopFd, report, error, timing);
}

// The u16string argument is passed to foldCase, which takes it as a u16string_view.
std::u16string FoldCase(const std::u16string& text) { return Ical().foldCase(text); }

}  // namespace pim
