// The PIM store's speed: importing 10,000 events (target: under 5 s) and
// 50,000 (time should grow with the count, not faster; peak memory should
// not grow with it at all), one long property up to the 1 MiB limit and
// longer ones refused, the week of occurrences the loader
// asks for from a large store, and 1,000 zone conversions.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pim/importer.h"
#include "pim/pim_store.h"
#include "pim/pim_support.h"
#include "platform/clock.h"

namespace {

using namespace pim;

using test::TempFolder;

// `count` events over two years: every tenth weekly, every seventh all-day,
// the rest timed in a named zone, with categories and alarms.
std::string WriteCalendar(const std::string& folder, int count) {
    std::string path = folder + "/events.ics";
    std::ofstream out(path, std::ios::binary);
    out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Daybrite//Bench//EN\r\n";
    char line[256];
    for (int i = 0; i < count; ++i) {
        int day = i % 730;
        PimDate d = CivilFromDays(DaysFromCivil(2024, 1, 1) + day);
        out << "BEGIN:VEVENT\r\nUID:bench-" << i << "@example.org\r\nSUMMARY:Event " << i << "\r\n";
        if (i % 7 == 0) {
            std::snprintf(line, sizeof line, "DTSTART;VALUE=DATE:%04d%02d%02d\r\n", d.year, d.month, d.day);
            out << line;
        } else {
            int hour = 7 + i % 11;
            std::snprintf(line, sizeof line,
                          "DTSTART;TZID=Europe/Berlin:%04d%02d%02dT%02d0000\r\n"
                          "DTEND;TZID=Europe/Berlin:%04d%02d%02dT%02d3000\r\n",
                          d.year, d.month, d.day, hour, d.year, d.month, d.day, hour);
            out << line;
        }
        if (i % 10 == 0) out << "RRULE:FREQ=WEEKLY;COUNT=20\r\n";
        out << "CATEGORIES:Work,Project " << i % 20 << "\r\n";
        if (i % 3 == 0) out << "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        out << "END:VEVENT\r\n";
    }
    out << "END:VCALENDAR\r\n";
    return path;
}

// The peak resident memory of one import of `file` into a fresh store (taken
// or refused), in MiB, measured in a child process so no earlier run's peak
// counts.
double ImportPeakMiB(const std::string& file, const std::string& storePath) {
    pid_t child = fork();
    if (child == 0) {
        auto store = PimStore::Open(storePath);
        std::vector<ImportDiagnostic> errors;
        if (store) ImportFiles(*store, {file}, nullptr, &errors);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ImportEvents(benchmark::State& state) {
    SetDeviceTimeZone("Europe/Berlin");
    TempFolder folder;
    std::string file = WriteCalendar(folder.path(), static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        auto store = PimStore::Open(folder.path() + "/pim-" + std::to_string(round++) + ".db");
        ImportSummary summary;
        std::vector<ImportDiagnostic> errors;
        if (!store || !ImportFiles(*store, {file}, &summary, &errors)) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(summary);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["file MiB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    state.counters["peak MiB"] = ImportPeakMiB(file, folder.path() + "/peak.db");
}
BENCHMARK(BM_ImportEvents)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A calendar of one event whose DESCRIPTION is `bytes` long.
std::string WriteLongDescription(const std::string& folder, size_t bytes) {
    std::string file = folder + "/long.ics";
    std::ofstream(file, std::ios::binary) << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:long\r\n"
                                             "DTSTART:20240304T090000Z\r\nDESCRIPTION:"
                                          << std::string(bytes, 'x') << "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    return file;
}

enum class Expect { Taken, Refused };

// Imports one event whose DESCRIPTION is `range(0)` bytes long into a fresh
// store each round; the import must end as `expect` says.
void ImportLongDescription(benchmark::State& state, Expect expect) {
    TempFolder folder;
    std::string file = WriteLongDescription(folder.path(), static_cast<size_t>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        auto store = PimStore::Open(folder.path() + "/pim-" + std::to_string(round++) + ".db");
        std::vector<ImportDiagnostic> errors;
        if (!store || ImportFiles(*store, {file}, nullptr, &errors) != (expect == Expect::Taken))
            state.SkipWithError(expect == Expect::Taken ? "import failed" : "not refused");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["peak MiB"] = ImportPeakMiB(file, folder.path() + "/peak.db");
}

// Up to the limit: taken.
void BM_ImportOneLongProperty(benchmark::State& state) { ImportLongDescription(state, Expect::Taken); }
BENCHMARK(BM_ImportOneLongProperty)->Arg(256 << 10)->Arg(512 << 10)->Arg(1000 << 10)->Unit(benchmark::kMillisecond);

// One property of 8 MB and of 50 MB: refused, in time linear in its length
// and without holding it whole.
void BM_RefuseOneOverlongProperty(benchmark::State& state) { ImportLongDescription(state, Expect::Refused); }
BENCHMARK(BM_RefuseOneOverlongProperty)->Arg(8 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WeekOfOccurrences(benchmark::State& state) {
    SetDeviceTimeZone("Europe/Berlin");
    TempFolder folder;
    auto store = PimStore::Open(folder.path() + "/pim.db");
    std::vector<ImportDiagnostic> errors;
    if (!store || !ImportFiles(*store, {WriteCalendar(folder.path(), 10000)}, nullptr, &errors)) {
        state.SkipWithError("setup failed");
        return;
    }
    PimTicks from = LocalToUtc(DateToTicks({2024, 6, 3}));
    PimTicks to = from + 7 * kTicksPerDay - 1;
    size_t found = 0;
    for (auto _ : state) {
        auto week = store->QueryOccurrences(from, to);
        found = week ? week->size() : 0;
        benchmark::DoNotOptimize(week);
    }
    state.counters["occurrences"] = static_cast<double>(found);
}
BENCHMARK(BM_WeekOfOccurrences)->Unit(benchmark::kMillisecond);

// 1,000 instants an hour apart (six weeks, across a clock change) read in a
// named zone, as the store reads every stored instant for the agenda.
void BM_ThousandUtcToLocal(benchmark::State& state) {
    PimTicks start = DateToTicks({2026, 10, 1});
    PimTicks sum = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) sum += UtcToLocal(start + i * kTicksPerHour, "Europe/Berlin");
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ThousandUtcToLocal)->Unit(benchmark::kMicrosecond);

}  // namespace
