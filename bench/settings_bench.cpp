// The settings record is loaded before every paint: one key, eight values.
// Target: LoadSettings under 50 µs median.
#include <benchmark/benchmark.h>

#include "plugin/settings/live_settings.h"
#include "plugin/settings/settings_store.h"
#include "support/temp_device.h"

namespace {

void BM_LoadSettings(benchmark::State& state) {
    TempDevice device;
    Settings stored{};
    ResetSettings(&stored);
    SaveSettings(&stored);  // all eight values present, as after the options sheet
    Settings record{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadSettings(&record));
    }
}
BENCHMARK(BM_LoadSettings)->Repetitions(5)->DisplayAggregatesOnly()->Unit(benchmark::kMicrosecond);

void BM_ReloadLiveSettings(benchmark::State& state) {
    TempDevice device;
    Settings stored{};
    ResetSettings(&stored);
    SaveSettings(&stored);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReloadLiveSettings());
    }
}
BENCHMARK(BM_ReloadLiveSettings)->Repetitions(5)->DisplayAggregatesOnly()->Unit(benchmark::kMicrosecond);

void BM_LiveAccessor(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(LinesToDisplay());
    }
}
BENCHMARK(BM_LiveAccessor)->Repetitions(5)->DisplayAggregatesOnly();

}  // namespace
