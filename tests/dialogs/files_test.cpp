// Device files: a round trip through the root, and the paths and handles
// that must fail.
#include <cstring>

#include "dialogs/dialog_fixture.h"
#include "platform/files.h"
#include "platform/kernel.h"

namespace {

using FilesTest = DialogTest;

TEST_F(FilesTest, WrittenBytesReadBackThroughAnyLetterCase) {
    // A file in the folder makes the folder exist, so CREATE_ALWAYS below can create x.bin in it.
    WriteDeviceFile("My Documents/.keep", "");
    HANDLE out = CreateFileW(u"\\My Documents\\x.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(out, "abcdef", 6, &done, nullptr));
    EXPECT_EQ(done, 6u);
    char scratch[4];
    // The handle was opened with GENERIC_WRITE only, so reading must fail.
    EXPECT_FALSE(ReadFile(out, scratch, 4, &done, nullptr)) << "opened for writing only";
    EXPECT_TRUE(CloseHandle(out));

    // The same file is opened through an upper-case path.
    HANDLE in = CreateFileW(u"\\MY DOCUMENTS\\X.BIN", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    char buffer[16] = {};
    EXPECT_TRUE(ReadFile(in, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 6u);
    EXPECT_EQ(std::string(buffer, done), "abcdef");
    // At the end a read still succeeds, returning zero bytes.
    EXPECT_TRUE(ReadFile(in, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u) << "at the end";
    EXPECT_TRUE(CloseHandle(in));
    EXPECT_FALSE(ReadFile(in, buffer, 1, &done, nullptr)) << "a closed handle";
}

TEST_F(FilesTest, FailuresAndTheirErrors) {
    WriteDeviceFile("My Documents/there.bin", "x");
    struct Case {
        const char16_t* path;
        DWORD disposition;
        LONG error;
        const char* shows;
    } const cases[] = {
        {u"\\My Documents\\absent.bin", OPEN_EXISTING, ERROR_FILE_NOT_FOUND, "a missing file"},
        {u"\\No Folder\\x.bin", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND, "a missing folder"},
        {u"\\..\\x.bin", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND, "above the root"},
        {u"\\My Documents\\there.bin", CREATE_NEW, ERROR_FILE_EXISTS, "CREATE_NEW of an existing file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Cleared first, so an error left by an earlier call cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(CreateFileW(c.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
    }
    // A relative path that climbs above the root is not found either.
    EXPECT_FALSE(DeviceFileExists("../x.bin"));
}

}  // namespace
