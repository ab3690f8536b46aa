/*
 * Builds the device root and its Windows and My Documents folders, then applies the registry image
 * and seeds the demo store, in that order. PrepareDevice fails only when the root or a folder
 * cannot be made. The results of the registry and store steps are not checked.
 */
#include "today/demo/device_setup.h"

#include <filesystem>
#include <system_error>

#include "platform/kernel.h"
#include "platform/registry.h"
#include "today/demo/demo_store.h"

const char16_t* const kPluginRegistryKey = u"SOFTWARE\\Quillmark, Inc.\\Daybrite Plug In";

namespace {

bool MakeDeviceFolder(const char16_t* devicePath, std::string& error) {
    // The device's names are case-insensitive: an existing "windows" folder
    // is the Windows folder.
    char hostPath[4096];
    // When the device path cannot be mapped there is no host path to name, so the message names
    // the root.
    if (!DevicePathToHostPath(devicePath, hostPath, sizeof hostPath)) {
        error = "cannot place a device folder under " + std::string(GetDeviceRoot());
        return false;
    }
    std::error_code failure;
    // create_directories succeeds when the folder already exists, so a later start finds nothing
    // to do.
    std::filesystem::create_directories(hostPath, failure);
    if (failure) {
        error = "cannot create " + std::string(hostPath) + ": " + failure.message();
        return false;
    }
    return true;
}

}  // namespace

bool PrepareDevice(std::string& error) {
    if (!EnsureDeviceRoot()) {
        error = "cannot create the device root " + std::string(GetDeviceRoot());
        return false;
    }
    if (!MakeDeviceFolder(u"\\Windows", error) || !MakeDeviceFolder(u"\\My Documents", error)) return false;
    ApplyRegistryImageIfMissing();
    SeedDemoStoreIfNew();
    return true;
}

bool ApplyRegistryImageIfMissing() {
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPluginRegistryKey, 0, KEY_READ, &key);
    if (opened == ERROR_SUCCESS) RegCloseKey(key);
    // Any open result other than not-found, success included, returns false without writing. A
    // registry error is therefore never taken as a missing key.
    if (opened != ERROR_FILE_NOT_FOUND) return false;

    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPluginRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    DWORD noDelay = 0;
    LONG written = RegSetValueExW(key, u"trdelay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&noDelay),
                                  sizeof noDelay);
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
}
