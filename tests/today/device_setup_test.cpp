// Getting a device ready: its folders and the host's registry image, which
// only a device without the plug-in's key receives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/kernel.h"
#include "platform/registry.h"
#include "support/temp_device.h"
#include "today/demo/device_setup.h"

namespace {

// Creates the plug-in key under HKEY_LOCAL_MACHINE if it is not there and sets one DWORD in it.
// Because ASSERT_EQ in a void helper only returns from the helper, a failed write does not stop
// the calling test.
void WriteDword(const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPluginRegistryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Gives an empty optional both when the key cannot be opened and when trdelay is absent. So a case
// expecting std::nullopt holds whether or not the key exists.
std::optional<DWORD> ReadTrdelay() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPluginRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD value = 0;
    DWORD size = sizeof value;
    LONG read = RegQueryValueExW(key, u"trdelay", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
}

TEST(TodayDevice, TheRegistryImageGoesOnlyIntoADeviceWithoutThePluginKey) {
    // One registry state before ApplyRegistryImageIfMissing, with its expected return value and
    // the trdelay read afterwards.
    struct Case {
        const char* what;
        std::optional<DWORD> before;  // a trdelay already there
        // Only read when `before` is empty. It makes the key exist with a value other than
        // trdelay.
        bool keyBefore;
        bool applied;
        std::optional<DWORD> after;
    };
    // With no key, the image is applied and trdelay reads 0. An existing key blocks the image, so
    // a user's 10000 stays, and a key holding only "Other" still has no trdelay.
    const Case cases[] = {
        {"no key: trdelay 0", std::nullopt, false, true, 0},
        {"a user's trdelay is kept", 10000, true, false, 10000},
        {"a key without trdelay stays without", std::nullopt, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built inside the loop, so each case starts from its own device.
        TempDevice device;
        // Writing "Other" creates the key without trdelay, which is the third case's state.
        if (c.before) WriteDword(u"trdelay", *c.before);
        else if (c.keyBefore) WriteDword(u"Other", 1);
        EXPECT_EQ(ApplyRegistryImageIfMissing(), c.applied);
        EXPECT_EQ(ReadTrdelay(), c.after);
    }
}

// A lowercase "windows" folder exists before PrepareDevice runs. The test also checks that
// PrepareDevice applies the registry image, since trdelay reads 0 afterwards.
TEST(TodayDevice, PrepareMakesTheFoldersAndKeepsExistingOnesInAnyCase) {
    TempDevice device;
    std::filesystem::path root = device.path();
    std::filesystem::create_directories(root / "windows");
    std::string error;
    ASSERT_TRUE(PrepareDevice(error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(root / "My Documents"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "windows"));
    // This holds only where the file system tells the two spellings apart. There, a "Windows"
    // entry would be a second folder next to "windows".
    EXPECT_FALSE(std::filesystem::exists(root / "Windows")) << "a second Windows folder";
    EXPECT_EQ(ReadTrdelay(), 0u);
}

// The root is pointed below a regular file, so no folder can be created there, and PrepareDevice
// must fail with an error naming the device root.
TEST(TodayDevice, AnUnwritableRootIsReported) {
    TempDevice device;
    std::string file = device.path() + "/occupied";
    std::ofstream(file) << "a file where a folder should go";
    SetDeviceRoot((file + "/device").c_str());
    std::string error;
    EXPECT_FALSE(PrepareDevice(error));
    EXPECT_NE(error.find("device root"), std::string::npos) << error;
}

}  // namespace
