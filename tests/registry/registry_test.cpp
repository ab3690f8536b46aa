/*
 * Checks the platform registry functions on temporary devices: the buffer and size rules of
 * RegQueryValueExW and RegEnumValueW, how REG_SZ and REG_DWORD sizes are held, case folding in key
 * paths and value names, deleting values and keys, and the refusal of closed or unknown handles.
 * The RegistryFile tests look at the file underneath. That file follows the current device root, a
 * registry.db that is not a registry is refused and left as it was, and two processes writing at
 * once lose no values. The Registry fixture's device must exist before SetUp creates the plug-in
 * key, which must be new in each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/temp_device.h"

namespace {

constexpr const WCHAR* kPluginKey = u"SOFTWARE\\Quillmark, Inc.\\Daybrite Plug In";

// A fresh device with the plug-in's key open.
class Registry : public ::testing::Test {
protected:
    // device_ is constructed before SetUp runs, so the key is created in its fresh registry and
    // the disposition must be REG_CREATED_NEW_KEY.
    void SetUp() override {
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPluginKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                                  &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    }
    void TearDown() override { RegCloseKey(key_); }

    // A dword is always written as 4 bytes, the size REG_DWORD takes.
    void SetDword(const WCHAR* name, DWORD value) {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    }

    TempDevice device_;
    HKEY key_ = nullptr;
};

TEST_F(Registry, QueryFollowsTheBufferRules) {
    const BYTE block[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(RegSetValueExW(key_, u"Content", 0, REG_BINARY, block, 6), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(key_, u"Content", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 6u) << "a null data pointer reports the size";

    // A 4-byte buffer for 6 bytes of data fails with ERROR_MORE_DATA, sets size to the 6 needed,
    // and writes nothing into the buffer.
    BYTE small[4] = {9, 9, 9, 9};
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key_, u"Content", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(small[0], 9) << "a short buffer is left alone";

    BYTE exact[6] = {};
    size = 6;
    EXPECT_EQ(RegQueryValueExW(key_, u"Content", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::memcmp(exact, block, 6), 0);

    // A buffer larger than the data succeeds, and size shrinks from 68 to the 6 bytes read.
    BYTE large[68] = {};
    size = sizeof large;
    EXPECT_EQ(RegQueryValueExW(key_, u"Content", nullptr, nullptr, large, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u) << "the size read comes back";

    // A missing value gives ERROR_FILE_NOT_FOUND, and a data buffer with no size pointer is an
    // invalid parameter.
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key_, u"Missing", nullptr, &type, large, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(key_, u"Content", nullptr, nullptr, large, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, StringsKeepTheirTerminatorInTheSize) {
    const WCHAR text[] = u"\\My Documents\\Category Images";
    // The path has 29 characters, which makes 30 UTF-16 units and 60 bytes with the terminator.
    DWORD bytes = sizeof text;  // terminator included
    ASSERT_EQ(RegSetValueExW(key_, u"CategoryImages", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes),
              ERROR_SUCCESS);
    // Set without its terminator, a string is still stored with one.
    ASSERT_EQ(RegSetValueExW(key_, u"Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"abc"), 6), ERROR_SUCCESS);

    struct Row {
        const WCHAR* name;
        std::u16string expected;
    } rows[] = {{u"CategoryImages", text}, {u"Bare", u"abc"}};
    for (const Row& row : rows) {
        DWORD type = 0, size = 0;
        ASSERT_EQ(RegQueryValueExW(key_, row.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        // The stored size counts one terminator: 60 bytes for the path, and 8 for abc even though
        // it was set with 6.
        EXPECT_EQ(size, (row.expected.size() + 1) * sizeof(WCHAR));
        // The buffer holds size / 2 units, terminator included, so the u16string constructor stops
        // at that terminator.
        std::vector<WCHAR> buffer(size / sizeof(WCHAR));
        ASSERT_EQ(RegQueryValueExW(key_, row.name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(buffer.data()), row.expected);
    }
}

TEST_F(Registry, DwordsMustBeFourBytes) {
    SetDword(u"trdelay", 10000);
    DWORD value = 0, size = 4, type = 0;
    EXPECT_EQ(RegQueryValueExW(key_, u"trdelay", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 10000u);
    EXPECT_EQ(RegSetValueExW(key_, u"trdelay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 2),
              ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, KeyPathsAndValueNamesIgnoreCase) {
    SetDword(u"TrDelay", 15);
    HKEY other = nullptr;
    DWORD disposition = 0;
    // A leading backslash and a different case still reach the existing plug-in key, so the
    // disposition reports an opened key, not a new one.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"\\software\\QUILLMARK, INC.\\daybrite plug in", 0, nullptr, 0,
                              0, nullptr, &other, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(other, u"TRDELAY", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 15u);
    RegCloseKey(other);

    // The É key does not exist yet. It is then created as É t é in mixed case, and opening it in
    // capitals must find it.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\\u00C9T\u00C9", 0, 0, &other), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\\u00C9t\u00E9", 0, nullptr, 0, 0, nullptr, &other,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(other);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\\u00C9T\u00C9", 0, 0, &other), ERROR_SUCCESS)
        << "folding is not only ASCII";
    RegCloseKey(other);
    // The same path under HKCU is not found, because only HKLM has it.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kPluginKey, 0, 0, &other), ERROR_FILE_NOT_FOUND)
        << "the roots are separate trees";
}

TEST_F(Registry, EnumeratesValuesInNameOrderWithNameBufferRules) {
    SetDword(u"b", 2);
    SetDword(u"A", 1);
    SetDword(u"c", 3);
    std::vector<std::u16string> names;
    WCHAR name[16];
    // Enumerates until ERROR_NO_MORE_ITEMS. length goes in as the buffer's 16 units and comes back
    // as the name's length without the terminator, which is 1 for each name here.
    for (DWORD index = 0;; ++index) {
        DWORD length = 16;
        LONG result = RegEnumValueW(key_, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(length, 1u);
        names.push_back(name);
    }
    // The values were set in the order b, A, c but come back sorted by name.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"b", u"c"}));
    // A one-character name needs 2 units with its terminator, so a length of 1 fails.
    DWORD tooShort = 1;  // no room for the terminator
    EXPECT_EQ(RegEnumValueW(key_, 0, name, &tooShort, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
}

TEST_F(Registry, EnumeratingIntoASmallDataBufferReportsTheSizeNeeded) {
    const char16_t text[] = u"Business, Personal";
    ASSERT_EQ(RegSetValueExW(key_, u"Filter", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    WCHAR name[16];
    DWORD nameLength = 16;
    BYTE data[4];
    DWORD size = sizeof data;
    // 18 characters plus the terminator make 38 bytes, which do not fit in 4, so size is set to
    // 38.
    EXPECT_EQ(RegEnumValueW(key_, 0, name, &nameLength, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text) << "the caller can allocate and ask again";
}

TEST_F(Registry, DeletingValuesAndKeys) {
    SetDword(u"x", 1);
    // Value names match without regard to case, so X deletes x, and a second delete finds nothing.
    EXPECT_EQ(RegDeleteValueW(key_, u"X"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key_, u"x"), ERROR_FILE_NOT_FOUND);

    HKEY child = nullptr;
    // One call creates both levels of the path.
    ASSERT_EQ(RegCreateKeyExW(key_, u"Child\\Grandchild", 0, nullptr, 0, 0, nullptr, &child, nullptr), ERROR_SUCCESS);
    DWORD one = 1;
    ASSERT_EQ(RegSetValueExW(child, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(key_, u"CHILD"), ERROR_SUCCESS) << "subkeys go with their key";
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(key_, u"Child\\Grandchild", 0, 0, &gone), ERROR_FILE_NOT_FOUND);
    // The handle still open on the deleted grandchild refuses writes with ERROR_KEY_DELETED.
    EXPECT_EQ(RegSetValueExW(child, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_KEY_DELETED);
    RegCloseKey(child);
    // A root key cannot be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, nullptr), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, ClosedAndMadeUpKeysAreRefused) {
    HKEY copy = nullptr;
    // A null subkey opens a second handle on key_ itself. Once that handle is closed, it is
    // refused by every later call.
    ASSERT_EQ(RegOpenKeyExW(key_, nullptr, 0, 0, &copy), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(copy), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(copy), ERROR_INVALID_HANDLE);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(copy, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    // A value that was never returned as a handle is refused the same way.
    EXPECT_EQ(RegQueryValueExW(reinterpret_cast<HKEY>(0x4242), u"x", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    // a\\b has an empty path part between two backslashes, which is refused as an invalid
    // parameter.
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"a\\\\b", 0, nullptr, 0, 0, nullptr, &copy, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST(RegistryFile, PersistsAcrossDeviceRootChangesAndInvalidatesOldHandles) {
    TempDevice device;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPluginKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD value = 500;
    ASSERT_EQ(RegSetValueExW(key, u"trdelay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    {
        // While elsewhere exists, the registry is read from its root, where the key was never
        // made, and the handle opened in the first root is refused.
        TempDevice elsewhere;  // the registry reopens in the other root
        HKEY missing = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPluginKey, 0, 0, &missing), ERROR_FILE_NOT_FOUND);
        DWORD size = 4;
        EXPECT_EQ(RegQueryValueExW(key, u"trdelay", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_INVALID_HANDLE)
            << "a key of the old file must not read the new one";
    }
    // Once elsewhere is gone, the first root is back, with the 500 stored earlier still there.
    HKEY reopened = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPluginKey, 0, 0, &reopened), ERROR_SUCCESS);
    value = 0;
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExW(reopened, u"trdelay", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 500u);
    RegCloseKey(reopened);
    RegCloseKey(key);
}

// Reads the whole file as bytes, so the test can compare the file before and after.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(RegistryFile, AFileThatIsNotARegistryIsReportedAndLeftAlone) {
    // Each row makes a different kind of file at the registry path: plain text, or a SQLite
    // database holding only a photos table.
    struct Row {
        const char* shows;
        void (*make)(const std::string& path);
    } rows[] = {
        {"text file", [](const std::string& path) { std::ofstream(path) << "my notes, not a database\n"; }},
        {"another program's SQLite file",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos(id INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        TempDevice device;
        std::string path = device.path() + "/registry.db";
        row.make(path);
        std::string before = ReadFile(path);
        ::testing::internal::CaptureStderr();
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPluginKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_BADDB);
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPluginKey, 0, 0, &key), ERROR_BADDB);
        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("not a usable registry database"), std::string::npos) << message;
        // The refused file is left byte for byte as it was.
        EXPECT_EQ(ReadFile(path), before);
    }
}

// Writes count dwords under HKLM\Shared, each named as the prefix plus two letters taken from i: i
// of 0 gives prefixAa and i of 27 gives prefixBb. Names stay distinct for up to 676 values, and
// writing stops at the first failure.
void WriteMany(const WCHAR* prefix, int count) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Shared", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    for (int i = 0; i < count; ++i) {
        std::u16string name = prefix + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                              std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
        DWORD value = static_cast<DWORD>(i);
        if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) != ERROR_SUCCESS)
            return;
    }
    RegCloseKey(key);
}

TEST(RegistryFile, TwoProcessesWritingAtOnceLoseNothing) {
    TempDevice device;
    HKEY probe = nullptr;
    // probe is used again after both processes have written, to count the values.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Shared", 0, nullptr, 0, 0, nullptr, &probe, nullptr),
              ERROR_SUCCESS);  // the file exists and this process holds it open across fork
    constexpr int kEach = 200;
    // Child and parent each write 200 values with their own prefix at the same time. _exit ends
    // the child without running exit handlers or static destructors.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WriteMany(u"child", kEach);
        _exit(0);
    }
    WriteMany(u"parent", kEach);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    int count = 0;
    WCHAR name[32];
    // Counts until the first call that does not succeed, which is normally ERROR_NO_MORE_ITEMS.
    for (DWORD index = 0;; ++index) {
        DWORD length = 32;
        if (RegEnumValueW(probe, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        ++count;
    }
    // 400 values means neither process overwrote or dropped the other's writes.
    EXPECT_EQ(count, 2 * kEach);
    RegCloseKey(probe);
}

}  // namespace
