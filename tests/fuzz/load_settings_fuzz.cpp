// LoadSettings, the loader delay and the saved category filter over any
// values under the plug-in's key. The input is a list of values: a name
// (picked from the ones the plug-in reads), a type, a 16-bit size and the
// bytes. The key is removed after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_device.h"
#include "fuzz/fuzz_input.h"
#include "platform/registry.h"
#include "plugin/agenda/saved_filter.h"
#include "plugin/settings/settings_store.h"

namespace {

constexpr std::size_t kMaxValueBytes = 4096;
const LPCWSTR kExtraNames[] = {u"trdelay", u"Filter", u"CategoryImages"};

LPCWSTR ValueName(std::uint8_t pick) {
    constexpr std::size_t blocks = kSettingsBlockCount;
    pick %= blocks + std::size(kExtraNames);
    return pick < blocks ? kSettingsBlocks[pick].valueName : kExtraNames[pick - blocks];
}

void WriteValues(FuzzInput& input) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::abort();
    }
    while (input.Left() > 0) {
        const LPCWSTR name = ValueName(input.Take<std::uint8_t>());
        const DWORD type = input.Take<std::uint8_t>() % 8;
        const std::string bytes = input.Bytes(input.Take<std::uint16_t>() % kMaxValueBytes);
        RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
    }
    RegCloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDeviceRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    WriteValues(input);
    Settings record{};
    if (LoadSettings(&record) != ERROR_SUCCESS) std::abort();
    if (GetLoaderDelay() > 500) std::abort();
    RestoreCategoryFilter();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kPlugInKeyPath);
    return 0;
}
