#include "platform/device_store.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/kernel.h"

namespace {

FILETIME ToFileTime(pim::PimTicks ticks) {
    auto value = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

pim::PimTicks FromFileTime(const FILETIME& time) {
    return static_cast<pim::PimTicks>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                      time.dwLowDateTime);
}

// The kernel's device zone, which may change while the process runs.
class KernelZone final : public pim::DeviceZone {
public:
    std::string Name() const override {
        const char* name = GetDeviceTimeZone();
        return name ? name : "";
    }
    pim::PimTicks UtcToLocal(pim::PimTicks utc) const override {
        FILETIME in = ToFileTime(utc), out{};
        return FileTimeToLocalFileTime(&in, &out) ? FromFileTime(out) : utc;
    }
    pim::PimTicks LocalToUtc(pim::PimTicks local) const override {
        FILETIME in = ToFileTime(local), out{};
        return LocalFileTimeToFileTime(&in, &out) ? FromFileTime(out) : local;
    }
};

}  // namespace

void UseDeviceZoneForPim() {
    static const KernelZone zone;
    pim::SetDeviceZone(&zone);
}

std::string DeviceStorePath() {
    const char* root = GetDeviceRoot();
    return std::string(root ? root : ".") + "/" + pim::PimStore::kFileName;
}

std::shared_ptr<pim::PimStore> OpenDeviceStore(pim::PimResult* result) {
    UseDeviceZoneForPim();
    return pim::PimStore::OpenShared(DeviceStorePath(), result);
}
