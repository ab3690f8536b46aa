#include "pim/store/ical_side.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pim/store/store_internal.h"

namespace pim {
namespace {

constexpr const char* kLibraryName = "libdaybrite-pim-ical.so";

// Beside this library, wherever it was loaded from; by name when that
// cannot be told.
std::string LibraryPath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&LibraryPath), &info) || !info.dli_fname) return kLibraryName;
    std::string self = info.dli_fname;
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? kLibraryName : self.substr(0, slash + 1) + kLibraryName;
}

const IcalSide* Load() {
    std::string path = LibraryPath();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        std::fprintf(stderr, "daybrite: cannot load %s: %s\n", path.c_str(), dlerror());
        std::abort();
    }
    auto entry = reinterpret_cast<decltype(&daybrite_pim_ical_side)>(dlsym(library, "daybrite_pim_ical_side"));
    if (!entry) {
        std::fprintf(stderr, "daybrite: %s has no entry point\n", path.c_str());
        std::abort();
    }
    return entry();  // the library stays loaded for the life of the process
}

}  // namespace

const IcalSide& Ical() {
    static const IcalSide* side = Load();
    return *side;
}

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

std::u16string FoldCase(const std::u16string& text) { return Ical().foldCase(text); }

}  // namespace pim
