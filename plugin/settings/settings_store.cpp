/*
 * Loads and saves the Settings record as binary registry values under the plug-in's key, one value
 * for each entry of kSettingsBlocks, each mapped onto a byte range of the record by
 * SettingsBlockBytes. LoadSettings resets the record first, so any block that cannot be read keeps
 * its reset bytes. SaveSettings writes every block back. GetLoaderDelay reads a separate DWORD
 * value from the same key, with its own fallbacks.
 */
#include "plugin/settings/settings_store.h"

#include <cstring>

#include "platform/registry.h"

const WCHAR kPlugInKeyPath[] = u"SOFTWARE\\Quillmark, Inc.\\Daybrite Plug In";

namespace {

// Serves both as the delay when the key is missing and as the cap on a stored value.
constexpr DWORD kDefaultLoaderDelay = 500;
// Returned when the key opens but its value cannot be read, unlike the missing-key case.
constexpr DWORD kUnreadableLoaderDelay = 15;

// Copies the value into the block only when it holds exactly the block's
// size: a shorter value would overwrite part of the block, a longer one
// belongs to some other format.
void ReadBlock(HKEY key, Settings* record, const SettingsBlock& block) {
    // Large enough for any block that lies within Settings. A value too large for this buffer
    // makes the query fail, and the block is skipped.
    BYTE data[sizeof(Settings) + 1];
    DWORD size = sizeof data;
    if (RegQueryValueExW(key, block.valueName, nullptr, nullptr, data, &size) != ERROR_SUCCESS) return;
    // For example, an 8-byte block stored as 6 bytes arrives here with size 6 and keeps its reset
    // contents.
    if (size != block.size) return;
    std::memcpy(SettingsBlockBytes(record, block), data, block.size);
}

}  // namespace

LONG LoadSettings(Settings* record) {
    // Reset comes first, so a failure to create the key still leaves a complete default record.
    ResetSettings(record);
    HKEY key = nullptr;
    // The key is created rather than opened, so on a first run every read below misses and the
    // defaults stand.
    LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    for (const SettingsBlock& block : kSettingsBlocks) ReadBlock(key, record, block);
    return RegCloseKey(key);
}

LONG SaveSettings(const Settings* record) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    for (const SettingsBlock& block : kSettingsBlocks) {
        // Each block is written at exactly block.size bytes, which is the only size ReadBlock
        // accepts.
        RegSetValueExW(key, block.valueName, 0, REG_BINARY, SettingsBlockBytes(record, block), block.size);
    }
    return RegCloseKey(key);
}

DWORD GetLoaderDelay() {
    HKEY key = nullptr;
    // The key is opened for query only and never created, so a missing key can be told apart and
    // yields 500.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return kDefaultLoaderDelay;
    }
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD delay = kUnreadableLoaderDelay;
    if (RegQueryValueExW(key, u"trdelay", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS) {
        // A stored 2000 becomes 500, and a stored 120 stays 120.
        delay = value > kDefaultLoaderDelay ? kDefaultLoaderDelay : value;
    }
    RegCloseKey(key);
    return delay;
}
