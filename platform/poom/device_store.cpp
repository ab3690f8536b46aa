#include "platform/device_store.h"

#include <thread>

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

void PrepareDeviceStore() {
    // Joined at exit, so the process never ends inside SQLite's open. What
    // the opening uses is made before the thread: statics end in the reverse
    // order of their making, so these outlive the join. The shared store
    // keeps what the thread opens; a failure is met again, and reported, by
    // the first real user.
    static const std::jthread opening = [] {
        UseDeviceZoneForPim();
        pim::PimStore::SharedIfOpen(DeviceStorePath());
        return std::jthread([] { OpenDeviceStore(); });
    }();
}
