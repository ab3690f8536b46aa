/*
 * Remembers the current device root and makes a unique temporary folder with mkdtemp. The
 * destructor restores the old root first and then removes the folder, ignoring any errors.
 */
#include "support/temp_device.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/kernel.h"

TempDevice::TempDevice() {
    previous_ = GetDeviceRoot();
    std::string pattern = (std::filesystem::temp_directory_path() / "daybrite-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place; if it fails, path_ stays empty.
    if (char* made = mkdtemp(pattern.data())) path_ = made;
    SetDeviceRoot(path_.c_str());
}

TempDevice::~TempDevice() {
    SetDeviceRoot(previous_.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
