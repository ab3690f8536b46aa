#include "fuzz/fuzz_device.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/kernel.h"

namespace {

std::string& RootPath() {
    static std::string path;
    return path;
}

void RemoveRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(RootPath(), ignored);
}

// Memory-backed when the machine has it: a run writes thousands of times.
std::string MakeRoot() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "daybrite-fuzz-XXXXXX").string();
    if (const char* made = mkdtemp(pattern.data())) return made;
    std::abort();  // no device, no meaningful run
}

}  // namespace

const std::string& FuzzDeviceRoot() {
    if (RootPath().empty()) {
        RootPath() = MakeRoot();
        SetDeviceRoot(RootPath().c_str());
        std::atexit(RemoveRoot);
    }
    return RootPath();
}
