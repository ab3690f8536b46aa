/*
 * Tests module registration and lookup. String resources are read through LoadStringW, and a
 * shared object is loaded with LoadLibraryW, queried with GetProcAddressW and released with
 * FreeLibrary. The LoadString fixture registers a static descriptor holding three strings before
 * each test and unregisters it afterwards, so every test sees the same table. The module tests
 * load the object built at TEST_MODULE_PATH, once by host path and once through a device path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kernel.h"
#include "support/temp_device.h"

namespace {

// Widens each byte into one UTF-16 unit, which is right only for ASCII text such as a build path.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

const ModuleString kStrings[] = {
    {1, u"Daybrite"},
    {2, u"No tasks or appointments today"},
    {3, u""},
};
// Apart from the three-entry string table and its count, every pointer in the descriptor is null
// and every count is zero.
const ModuleDescriptor kDescriptor = {nullptr, 0, kStrings, 3, nullptr, 0, nullptr, 0, nullptr, 0};

class LoadString : public ::testing::Test {
protected:
    void SetUp() override { instance_ = RegisterModuleDescriptor(&kDescriptor, &kDescriptor); }
    void TearDown() override { UnregisterModuleDescriptor(instance_); }
    HINSTANCE instance_ = nullptr;
};

TEST_F(LoadString, TruncatesToCapacityAndAlwaysTerminates) {
    ASSERT_NE(instance_, nullptr);
    // capacity counts the terminator but length does not. With capacity 8, seven of the eight
    // letters fit plus the terminator, and the call returns 7.
    struct Row {
        UINT id;
        int capacity;
        int length;
        const WCHAR* text;
    } rows[] = {
        {1, 64, 8, u"Daybrite"},
        {1, 9, 8, u"Daybrite"},   // exactly fits with its terminator
        {1, 8, 7, u"Daybrit"},    // one short: cut, still terminated
        {1, 1, 0, u""},
        {2, 6, 5, u"No ta"},
        {3, 16, 0, u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "id " << row.id << " capacity " << row.capacity);
        WCHAR buffer[80];
        // Filling with '#' first shows whether anything was written past the capacity.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(LoadStringW(instance_, row.id, buffer, row.capacity), row.length);
        EXPECT_EQ(std::u16string(buffer), row.text);
        EXPECT_EQ(buffer[row.capacity], u'#') << "wrote past the capacity";
    }
}

TEST_F(LoadString, MissingIdAndZeroCapacityAreErrors) {
    WCHAR buffer[8] = u"junk";
    // A missing id returns 0, like an empty string. Only the cleared buffer and the last-error
    // code tell the two cases apart.
    EXPECT_EQ(LoadStringW(instance_, 999, buffer, 8), 0);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadStringW(instance_, 1, buffer, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A handle that was never registered also yields 0.
    EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(0x1000), 1, buffer, 8), 0);
}

using ModuleInstanceFn = HINSTANCE (*)();
using IntFn = int (*)();

TEST(Modules, LoadByHostPathResolveByNameAndOrdinalThenFree) {
    HMODULE module = LoadLibraryW(Wide(TEST_MODULE_PATH).c_str());
    ASSERT_NE(module, nullptr);
    auto instanceOf = reinterpret_cast<ModuleInstanceFn>(GetProcAddressW(module, u"ModuleInstance"));
    ASSERT_NE(instanceOf, nullptr);
    EXPECT_EQ(instanceOf(), module) << "the module's own HINSTANCE is its load address";
    ASSERT_NE(GetModuleDescriptor(module), nullptr);

    // MAKEINTRESOURCEW passes the ordinal 240 as a pointer-sized integer, so the lookup goes by
    // export number instead of by name.
    auto byOrdinal = reinterpret_cast<IntFn>(GetProcAddressW(module, MAKEINTRESOURCEW(240)));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal(), 42);
    EXPECT_EQ(reinterpret_cast<IntFn>(GetProcAddressW(module, MAKEINTRESOURCEW(241)))(), 7);
    EXPECT_EQ(GetProcAddressW(module, MAKEINTRESOURCEW(242)), nullptr);
    EXPECT_EQ(GetProcAddressW(module, u"NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    WCHAR text[32];
    EXPECT_EQ(LoadStringW(module, 100, text, 32), 15);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleDescriptor(module), nullptr) << "the destructor unregistered it";
    // A second FreeLibrary on the same handle fails, because the handle no longer refers to a
    // loaded module.
    EXPECT_FALSE(FreeLibrary(module));
}

TEST(Modules, DeviceDllPathFindsTheInstalledSharedObjectInAnyCase) {
    TempDevice device;
    std::filesystem::create_directories(device.path() + "/Windows");
    std::filesystem::copy_file(TEST_MODULE_PATH, device.path() + "/Windows/TestModule.so");
    // The requested name differs in case and ends in .dll, yet it resolves to the TestModule.so
    // copied under the root's Windows folder.
    HMODULE module = LoadLibraryW(u"\\WINDOWS\\testmodule.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddressW(module, u"ModuleAnswer"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(LoadLibraryW(u"\\Windows\\missing.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
