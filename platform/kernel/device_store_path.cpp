// Where the device's PIM store lives. Part of the device-root library, so a
// program that works only on the store finds it without the platform.
#include "platform/device_store.h"
#include "platform/kernel.h"

std::string DeviceStorePath() {
    const char* root = GetDeviceRoot();
    return std::string(root ? root : ".") + "/" + pim::PimStore::kFileName;
}
