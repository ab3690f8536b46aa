#include "platform/device_store.h"

#include "kernel/time_records.h"
#include "platform/clock.h"
#include "platform/kernel.h"

namespace {

// The kernel's device zone, which may change while the process runs.
class KernelZone final : public pim::DeviceZone {
public:
    std::string Name() const override {
        const char* name = GetDeviceTimeZone();
        return name ? name : "";
    }
    pim::PimTicks UtcToLocal(pim::PimTicks utc) const override {
        FILETIME in = daybrite::FileTimeFromTicks(utc), out{};
        return FileTimeToLocalFileTime(&in, &out) ? daybrite::TicksFromFileTime(out) : utc;
    }
    pim::PimTicks LocalToUtc(pim::PimTicks local) const override {
        FILETIME in = daybrite::FileTimeFromTicks(local), out{};
        return LocalFileTimeToFileTime(&in, &out) ? daybrite::TicksFromFileTime(out) : local;
    }
};

}  // namespace

void UseDeviceZoneForPim() {
    static const KernelZone zone;
    pim::SetDeviceZone(&zone);
}

std::shared_ptr<pim::PimStore> OpenDeviceStore(pim::PimResult* result) {
    UseDeviceZoneForPim();
    return pim::PimStore::OpenShared(DeviceStorePath(), result);
}
