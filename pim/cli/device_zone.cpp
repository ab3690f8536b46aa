#include "pim/cli/device_zone.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "pim/pim_time.h"

namespace pim::cli {

std::string SystemZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz[0] == ':' ? tz + 1 : tz;
    std::error_code error;
    std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
    constexpr std::string_view kFolder = "zoneinfo/";
    if (size_t at = target.find(kFolder); !error && at != std::string::npos) return target.substr(at + kFolder.size());
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name) && !name.empty()) return name;
    return "UTC";
}

bool UseDeviceZone(const std::string& name) {
    if (!IsKnownTimeZone(name)) return false;
    // Outlives every conversion: the store reads it until the process ends.
    static std::unique_ptr<NamedDeviceZone> zone;
    zone = std::make_unique<NamedDeviceZone>(name);
    SetDeviceZone(zone.get());
    return true;
}

}  // namespace pim::cli
