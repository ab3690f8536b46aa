// Syncing a vdir of 10,000 unchanged event files (target: under one second a
// sync): every file is read and hashed, none parsed or written.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pim/pim_store.h"
#include "pim/pim_support.h"
#include "pim/vdir_sync.h"

namespace {

using namespace pim;

using test::TempFolder;

void WriteCollection(const std::string& folder, int count) {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char start[32];
        std::snprintf(start, sizeof start, "2026%02d%02dT%02d0000Z", 1 + i % 12, 1 + i % 28, 8 + i % 10);
        std::ofstream(folder + "/event-" + std::to_string(i) + ".ics")
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:event-" << i
            << "@bench\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" << start
            << "\r\nDURATION:PT1H\r\nSUMMARY:Meeting number " << i
            << "\r\nLOCATION:Room " << i % 40 << "\r\nCATEGORIES:Work\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }
}

void BM_SyncUnchangedVdir(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TempFolder folder;
    WriteCollection(folder.path() + "/vdir/calendar", count);
    auto store = PimStore::Open(folder.path() + "/pim.db");
    SyncSummary summary;
    if (!store || !SyncFolders(*store, {folder.path() + "/vdir"}, &summary, nullptr) || summary.added != count) {
        state.SkipWithError("the first sync failed");
        return;
    }
    for (auto _ : state) {
        bool ran = SyncFolders(*store, {folder.path() + "/vdir"}, &summary, nullptr);
        if (!ran || summary.unchanged != count) state.SkipWithError("a second sync changed something");
    }
    state.counters["files"] = count;
}
BENCHMARK(BM_SyncUnchangedVdir)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
