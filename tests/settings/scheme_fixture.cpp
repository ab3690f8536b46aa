/*
 * The order of steps matters here. SetUp sizes and creates a 240 by 320 screen, registers the
 * string table as a module, makes that module the resource instance, and only then creates the
 * folder under the device root. TearDown undoes the registration in reverse and then runs until
 * idle. The free helpers read and write device files and slice the raw bytes of a Settings record.
 */
#include "settings/scheme_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/screen.h"
#include "platform/window_host.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"

void SchemeTest::SetUp() {
    ASSERT_TRUE(SetScreenSize(240, 320));
    ASSERT_TRUE(CreateScreen(240, 320));
    descriptor_.strings = GetStringTable(&descriptor_.stringCount);
    // The descriptor must already hold the table and its count from the line above when it is
    // registered under GetStringTable's address.
    instance_ = RegisterModuleDescriptor(reinterpret_cast<const void*>(&GetStringTable), &descriptor_);
    ASSERT_NE(instance_, nullptr);
    SetResourceInstance(instance_);
    std::filesystem::create_directories(std::filesystem::path(device_.path()) / "My Documents");
}

void SchemeTest::TearDown() {
    // The resource instance is cleared before the module it names is unregistered.
    SetResourceInstance(nullptr);
    UnregisterModuleDescriptor(instance_);
    RunUntilIdle();
}

std::string SchemeTest::ReadDeviceFile(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(device_.path()) / relative, std::ios::binary);
    // The whole file is read as bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void SchemeTest::WriteDeviceFile(const std::string& relative, const std::string& bytes) const {
    std::ofstream(std::filesystem::path(device_.path()) / relative, std::ios::binary) << bytes;
}

std::string RecordBytes(const Settings& record, size_t offset, size_t size) {
    // The bytes are copied straight from the record's memory, so offset plus size must stay within
    // sizeof(Settings).
    return std::string(reinterpret_cast<const char*>(&record) + offset, size);
}
