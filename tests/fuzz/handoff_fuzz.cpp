// The companion over any hand-off record: any type and any bytes under the
// record's value are read, described and removed; a record that reads as
// sound is carried out on a fresh store, so its dates (any field values at
// all) reach the item's creation and its card.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "companion/carry_out.h"
#include "companion/handoff_reader.h"
#include "fuzz/fuzz_device.h"
#include "fuzz/fuzz_input.h"
#include "pim/pim_store.h"
#include "platform/registry.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool StoreRecord(DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    Check(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &key, nullptr) == ERROR_SUCCESS);
    const bool stored = RegSetValueExW(key, kHandoffValueName, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                       static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

void CarryOutOnFreshStore(const HandoffRecord& record) {
    const std::string path = (std::filesystem::path(FuzzDeviceRoot()) / "handoff-store.db").string();
    {
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(path);
        Check(store != nullptr);
        const CarryOutResult result = CarryOut(record, *store);
        Check(!result.text.empty());
    }
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDeviceRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const DWORD type = input.Take<std::uint8_t>() % 8;
    const bool stored = StoreRecord(type, input.Rest());
    const HandoffRead read = ReadHandoffRecord();
    Check(!stored || read.status != HandoffStatus::Missing);
    DescribeHandoffProblem(read);
    if (read.status == HandoffStatus::Ok) CarryOutOnFreshStore(read.record);
    Check(!stored || DeleteHandoffRecord());
    Check(ReadHandoffRecord().status == HandoffStatus::Missing);
    return 0;
}
