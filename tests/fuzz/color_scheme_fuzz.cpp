// The colour scheme loader over any file: only the 116 scheme bytes of the
// record may change, and never the status bar's on/off word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_device.h"
#include "plugin/settings/color_scheme.h"

namespace {

// The scheme spans the colour block starting at backgroundCurrentDay and the time-status block,
// both sized by the loader's own constants.
constexpr std::size_t kColorsStart = offsetof(Settings, backgroundCurrentDay);
constexpr std::size_t kColorsEnd = kColorsStart + kSchemeColorsBytes;
constexpr std::size_t kTimeStatStart = offsetof(Settings, showTimeStatusBar);
constexpr std::size_t kTimeStatEnd = kTimeStatStart + kSchemeTimeStatBytes;

// True for offsets the loader may change. In the time-status block, the first DWORD (offsets
// kTimeStatStart to kTimeStatStart+3) is the on/off word and stays excluded.
bool InScheme(std::size_t offset) {
    return (offset >= kColorsStart && offset < kColorsEnd) ||
           (offset >= kTimeStatStart + sizeof(DWORD) && offset < kTimeStatEnd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDeviceRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The inner block closes the stream, so every byte is on disk before the loader opens the
        // file.
        std::ofstream out(std::filesystem::path(FuzzDeviceRoot()) / "scheme.dbc", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Settings before;
    // Every byte starts as 0xA5, so any byte the loader writes with another value shows up as a
    // difference below.
    std::memset(&before, 0xA5, sizeof before);
    Settings after = before;
    // The loader must return 1 for any file, however malformed.
    if (ReadColorSchemeFile(&after, u"\\scheme.dbc") != 1) std::abort();
    const auto* was = reinterpret_cast<const unsigned char*>(&before);
    const auto* is = reinterpret_cast<const unsigned char*>(&after);
    for (std::size_t i = 0; i < sizeof before; ++i) {
        // A changed byte outside the scheme ranges fails the run.
        if (was[i] != is[i] && !InScheme(i)) std::abort();
    }
    return 0;
}
