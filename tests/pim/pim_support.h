// What the store's tests need instead of a device: a temporary folder and the
// zone that zone-less times are read in.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "pim/pim_time.h"

namespace pim::test {

// A fresh folder for the life of a test; removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "daybrite-pim-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Reads zone-less times in `name` while it lives, as UTC afterwards.
class DeviceZoneGuard {
public:
    explicit DeviceZoneGuard(std::string name) : zone_(std::move(name)) { SetDeviceZone(&zone_); }
    ~DeviceZoneGuard() { SetDeviceZone(nullptr); }
    DeviceZoneGuard(const DeviceZoneGuard&) = delete;
    DeviceZoneGuard& operator=(const DeviceZoneGuard&) = delete;

private:
    NamedDeviceZone zone_;
};

}  // namespace pim::test
