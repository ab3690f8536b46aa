// Writing and reading the plug-in's registry values directly, as a user
// editing the registry by hand would.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/registry.h"
#include "plugin/settings/settings_store.h"

// A failing ASSERT here returns from this helper only, and the test goes on; the key is created
// when it is missing.
inline void WritePlugInValue(LPCWSTR name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

inline void DeletePlugInValue(LPCWSTR name) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The result is ignored, so deleting a value that is not there does not fail the test.
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

struct StoredValue {
    DWORD type;
    std::vector<BYTE> bytes;
};

// Gives nullopt when the key or the value is missing, and also when the value is larger than the
// 512-byte buffer, since the query then does not succeed. Otherwise the bytes are trimmed to the
// stored size.
inline std::optional<StoredValue> ReadPlugInValue(LPCWSTR name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    StoredValue value{};
    value.bytes.resize(512);
    DWORD size = 512;
    LONG result = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    value.bytes.resize(size);
    return value;
}
