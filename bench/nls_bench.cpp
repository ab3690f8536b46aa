// Locale formatting on the paint path: a date through a picture must stay
// under 2 µs, since every header and line text goes through it.
#include <benchmark/benchmark.h>

#include "platform/nls.h"

namespace {

// 7 December 2002 at 23:59:59, the last second of the day, so the day, month, hour and minute
// fields all have two digits.
SYSTEMTIME SampleTime() {
    SYSTEMTIME t{};
    t.wYear = 2002;
    t.wMonth = 12;
    t.wDay = 7;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 59;
    return t;
}

// The quoted dots are literals, so each call writes 07.12.2002.
void BM_GetDateFormatW_Picture(benchmark::State& state) {
    // Each benchmark sets its own locale before its loop, because the device locale is shared by
    // every benchmark in the process.
    SetDeviceLocale("de-DE");
    SYSTEMTIME date = SampleTime();
    WCHAR out[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &date, u"dd'.'MM'.'yyyy", out, 64));
    }
}
BENCHMARK(BM_GetDateFormatW_Picture)->Repetitions(5)->DisplayAggregatesOnly();

void BM_GetDateFormatW_LongDate(benchmark::State& state) {
    SetDeviceLocale("fi-FI");
    SYSTEMTIME date = SampleTime();
    WCHAR out[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, out, 64));
    }
}
BENCHMARK(BM_GetDateFormatW_LongDate)->Repetitions(5)->DisplayAggregatesOnly();

// TIME_NOSECONDS drops the seconds from the locale's own time format.
void BM_GetTimeFormatW_NoSeconds(benchmark::State& state) {
    SetDeviceLocale("en-US");
    SYSTEMTIME time = SampleTime();
    WCHAR out[32];
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, out, 32));
    }
}
BENCHMARK(BM_GetTimeFormatW_NoSeconds)->Repetitions(5)->DisplayAggregatesOnly();

void BM_GetLocaleInfoW_ShortDate(benchmark::State& state) {
    SetDeviceLocale("en-US");
    WCHAR out[64];
    for (auto _ : state) {
        // Reads only the short date picture, without formatting a date.
        benchmark::DoNotOptimize(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, out, 64));
    }
}
BENCHMARK(BM_GetLocaleInfoW_ShortDate)->Repetitions(5)->DisplayAggregatesOnly();

void BM_ParseLocaleDateTime(benchmark::State& state) {
    SYSTEMTIME out{};
    for (auto _ : state) {
        // The locale is passed to the call itself, so no device locale is set here. The text is
        // SampleTime to the minute.
        benchmark::DoNotOptimize(ParseLocaleDateTime(0x0409, u"12/7/2002 11:59 PM", &out));
    }
}
BENCHMARK(BM_ParseLocaleDateTime)->Repetitions(5)->DisplayAggregatesOnly();

}  // namespace
