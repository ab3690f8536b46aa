/*
 * Tests the translation of device-style paths, with backslashes and any letter case, into host
 * paths under the device root. It also tests the device-root setting and its change listeners. Map
 * turns a refused translation into the string "<refused>", so table rows can expect success and
 * refusal alike. These tests expect each TempDevice to install its own root while alive and to put
 * back the previous root when destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel.h"
#include "support/env_guard.h"
#include "support/temp_device.h"

namespace {

std::string Map(LPCWSTR devicePath) {
    char host[1024];
    if (!DevicePathToHostPath(devicePath, host, sizeof host)) return "<refused>";
    return host;
}

TEST(DevicePaths, MapOntoExistingEntriesInAnyCaseAndRefuseEscapes) {
    TempDevice device;
    std::filesystem::create_directories(device.path() + "/Windows");
    std::ofstream(device.path() + "/Windows/deduzuvuve.exe") << "x";
    std::filesystem::create_directories(device.path() + "/My Documents");
    const std::string& root = device.path();
    // Matching existing entries ignores case and adopts the host's spelling. '.' and '..' are
    // resolved inside the device, and forward slashes work like backslashes. Any path that climbs
    // above the root, or does not start at it, is refused.
    struct Row {
        const WCHAR* device;
        std::string host;
    } rows[] = {
        {u"\\windows\\DEDUZUVUVE.EXE", root + "/Windows/deduzuvuve.exe"},
        {u"\\Windows\\new.txt", root + "/Windows/new.txt"},  // missing names are kept as written
        {u"\\my documents\\Colors\\a.dbc", root + "/My Documents/Colors/a.dbc"},
        {u"\\", root},
        {u"\\Windows\\..\\My Documents", root + "/My Documents"},
        {u"\\.\\Windows\\.", root + "/Windows"},
        {u"/windows/deduzuvuve.exe", root + "/Windows/deduzuvuve.exe"},
        {u"\\..", "<refused>"},
        {u"\\Windows\\..\\..\\etc\\passwd", "<refused>"},
        {u"..\\x", "<refused>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        EXPECT_EQ(Map(row.device), row.host);
    }
    // The root plus "/Windows" cannot fit in four bytes, so the call reports failure.
    char tiny[4];
    EXPECT_FALSE(DevicePathToHostPath(u"\\Windows", tiny, sizeof tiny));
}

struct ListenerLog {
    int calls = 0;
    std::string rootSeen;
};

// Reads the root inside the callback, so it records the value already in force when listeners are
// called.
void OnRootChanged(void* context) {
    auto* log = static_cast<ListenerLog*>(context);
    ++log->calls;
    log->rootSeen = GetDeviceRoot();
}

TEST(DeviceRoot, ListenersHearEveryChangeAndOnlyChanges) {
    TempDevice first;
    ListenerLog log;
    int id = AddDeviceRootListener(OnRootChanged, &log);
    {
        TempDevice second;
        EXPECT_EQ(log.calls, 1);
        EXPECT_EQ(log.rootSeen, second.path());
        SetDeviceRoot(second.path().c_str());
        // Constructing second changed the root once. Setting that same root again must not notify.
        EXPECT_EQ(log.calls, 1) << "setting the same root is no change";
    }
    // Destroying second brought back the first root, which counts as a second change.
    EXPECT_EQ(log.calls, 2);
    EXPECT_EQ(log.rootSeen, first.path());
    RemoveDeviceRootListener(id);
    TempDevice third;
    // After removal the listener hears nothing, even though third changes the root.
    EXPECT_EQ(log.calls, 2);
}

TEST(DeviceRoot, DefaultComesFromTheEnvironmentAndIsCreatedOnlyOnDemand) {
    TempDevice scratch;
    std::string restore = GetDeviceRoot();
    EnvGuard device("DAYBRITE_DEVICE"), dataHome("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", (scratch.path() + "/data").c_str(), 1);
    unsetenv("DAYBRITE_DEVICE");
    // With the device variable unset, a null root falls back to a path under XDG_DATA_HOME. That
    // directory exists only after EnsureDeviceRoot creates it.
    SetDeviceRoot(nullptr);
    std::string expected = scratch.path() + "/data/daybrite/device";
    EXPECT_EQ(GetDeviceRoot(), expected);
    EXPECT_FALSE(std::filesystem::exists(expected));
    EXPECT_TRUE(EnsureDeviceRoot());
    EXPECT_TRUE(std::filesystem::is_directory(expected));

    setenv("DAYBRITE_DEVICE", (scratch.path() + "/dev/").c_str(), 1);
    // An empty root takes the device variable's value, with its trailing slash dropped.
    SetDeviceRoot("");
    EXPECT_EQ(GetDeviceRoot(), scratch.path() + "/dev") << "no trailing slash";
    // Puts back the root captured before the environment was changed.
    SetDeviceRoot(restore.c_str());
}

}  // namespace
