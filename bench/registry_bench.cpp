// The settings load before every paint: open one key, read eight binary
// values, close it. Target: well under 50 us for the whole pass.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/kernel.h"
#include "platform/registry.h"

namespace {

constexpr const WCHAR* kKey = u"SOFTWARE\\Quillmark, Inc.\\Daybrite Plug In";
// The eight sizes sum to 252, the size of the record they are read into.
struct Block {
    const WCHAR* name;
    DWORD size;
};
constexpr Block kBlocks[] = {{u"Content", 68}, {u"Colors", 88}, {u"Appointments", 20}, {u"View", 12},
                             {u"Addtl", 12},   {u"Internal", 20}, {u"TimeStat", 28},   {u"NoItems", 4}};

// A device in a temporary folder holding the eight values.
class BenchDevice {
public:
    // Writes all eight values from one 88-byte buffer, the size of the largest block. Its first
    // byte is 1 and the rest are zero.
    BenchDevice() {
        std::string pattern = (std::filesystem::temp_directory_path() / "daybrite-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        SetDeviceRoot(path_.c_str());
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr);
        BYTE data[88] = {1};
        for (const Block& block : kBlocks) RegSetValueExW(key, block.name, 0, REG_BINARY, data, block.size);
        RegCloseKey(key);
    }
    ~BenchDevice() {
        // The device root is reset before its folder is removed.
        SetDeviceRoot(nullptr);
        std::filesystem::remove_all(path_);
    }

private:
    std::string path_;
};

void BM_SettingsLoad(benchmark::State& state) {
    BenchDevice device;
    BYTE record[252];
    for (auto _ : state) {
        HKEY key = nullptr;
        // Creates or opens the key on every pass, so the open and close are part of each
        // iteration's cost.
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr);
        BYTE* block = record;
        for (const Block& b : kBlocks) {
            DWORD size = b.size;
            RegQueryValueExW(key, b.name, nullptr, nullptr, block, &size);
            // Advances by the declared size, whatever size the read returns, so each value lands
            // in its fixed slice of record.
            block += b.size;
        }
        RegCloseKey(key);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_SettingsLoad);

void BM_EightReadsOnOpenKey(benchmark::State& state) {
    BenchDevice device;
    HKEY key = nullptr;
    // The key is opened once, so the loop times the eight reads alone.
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key);
    BYTE buffer[88];
    for (auto _ : state) {
        for (const Block& b : kBlocks) {
            // Reset before every read, because the read overwrites size with the number of bytes
            // returned.
            DWORD size = sizeof buffer;
            RegQueryValueExW(key, b.name, nullptr, nullptr, buffer, &size);
        }
        benchmark::DoNotOptimize(buffer);
    }
    RegCloseKey(key);
}
BENCHMARK(BM_EightReadsOnOpenKey);

void BM_SetValue(benchmark::State& state) {
    BenchDevice device;
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key);
    BYTE data[68] = {};
    for (auto _ : state) {
        // Changes the first byte every round, wrapping at 256, so each write stores different
        // data.
        ++data[0];
        RegSetValueExW(key, u"Content", 0, REG_BINARY, data, sizeof data);
    }
    RegCloseKey(key);
}
BENCHMARK(BM_SetValue);

}  // namespace
