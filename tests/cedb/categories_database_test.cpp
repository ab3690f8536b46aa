// The categories database read the way the category filter reads it, and
// the errors of opening, seeking and reading.
#include <optional>
#include <string>

#include "cedb/cedb_fixture.h"
#include "platform/kernel.h"

namespace {

using CategoriesDatabase = CedbFixture;

// Property id asked of every category record; the reads below check that the returned value
// carries this id and holds the category name as a string.
constexpr CEPROPID kName = 0x4001001F;

// Reads the next record's name property with a buffer the platform allocates.
std::optional<std::u16string> ReadName(HANDLE db) {
    // With CEDB_ALLOWREALLOC, a null buffer and a size of zero, the platform allocates the buffer
    // itself, and the caller must release it with LocalFree, which returns null on success.
    WORD count = 1;
    CEPROPID prop = kName;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    CEOID oid = CeReadRecordProps(db, CEDB_ALLOWREALLOC, &count, &prop, &buffer, &size);
    // A zero object id means nothing was read (past the last record, or an empty database), and
    // the buffer must still be null so there is nothing to free.
    if (oid == 0) {
        EXPECT_EQ(buffer, nullptr);
        return std::nullopt;
    }
    EXPECT_EQ(count, 1);
    auto* value = reinterpret_cast<CEPROPVAL*>(buffer);
    EXPECT_EQ(value->propid, kName);
    // The name is copied before the buffer is freed below, because the string value lives in that
    // same returned buffer.
    std::u16string name(value->val.lpwstr);
    EXPECT_EQ(LocalFree(buffer), nullptr);
    return name;
}

TEST_F(CategoriesDatabase, ListsTheStoreCategoriesOneRecordEach) {
    // The expected names show the spaces after the commas dropped and the records read in
    // case-insensitive alphabetical order: Business, holiday, Personal.
    ASSERT_TRUE(store().AddCategories(u"Personal, Business, holiday").ok());
    // CEDB_AUTOINCREMENT makes each read move on to the next record.
    HANDLE db = Open(u"\\Categories Database", CEDB_AUTOINCREMENT);
    ASSERT_NE(db, INVALID_HANDLE_VALUE);
    EXPECT_NE(CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);

    CEGUID volume;
    CREATE_INVALIDGUID(&volume);
    CEOID dbOid = 0;
    // Opening by name in other letter case also succeeds; this open is used only to fill dbOid for
    // CeOidGetInfo, so it is closed at once.
    HANDLE again = CeOpenDatabaseEx(&volume, &dbOid, u"\\categories database", 0, 0, nullptr);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(again));
    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfo(dbOid, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_DATABASE);
    EXPECT_EQ(info.infDatabase.wNumRecords, 3);
    // The stored name has no leading backslash, though the open above used one.
    EXPECT_EQ(std::u16string(info.infDatabase.szDbaseName), u"Categories Database");

    std::vector<std::u16string> names;
    for (int i = 0; i < info.infDatabase.wNumRecords; ++i) {
        auto name = ReadName(db);
        ASSERT_TRUE(name);
        names.push_back(*name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Business", u"holiday", u"Personal"}));
    // One read past the last record fails and sets ERROR_NO_MORE_ITEMS.
    EXPECT_FALSE(ReadName(db));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));

    // A new seek to the beginning sees later changes.
    ASSERT_TRUE(store().AddCategory(u"Acme").has_value());
    // A fresh seek is needed to see the added category; "Acme" sorts before the other three, so it
    // is read first.
    EXPECT_NE(CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
    EXPECT_EQ(ReadName(db), u"Acme");
}

TEST_F(CategoriesDatabase, AnEmptyDatabaseHasNoRecordsToSeek) {
    HANDLE db = Open(u"\\Categories Database", CEDB_AUTOINCREMENT);
    ASSERT_NE(db, INVALID_HANDLE_VALUE);
    // On a database with no records, the seek itself returns zero.
    EXPECT_EQ(CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
    EXPECT_FALSE(ReadName(db));
}

TEST_F(CategoriesDatabase, BuffersAndPropertiesTheRecordLacks) {
    ASSERT_TRUE(store().AddCategory(u"Business").has_value());
    HANDLE db = Open(u"Categories Database");
    ASSERT_NE(db, INVALID_HANDLE_VALUE);

    BYTE small[8];
    LPBYTE buffer = small;
    DWORD size = sizeof small;
    WORD count = 1;
    CEPROPID prop = kName;
    // Without CEDB_ALLOWREALLOC the 8-byte buffer is too small: the call returns zero, sets
    // ERROR_INSUFFICIENT_BUFFER and writes the size it needs into size.
    EXPECT_EQ(CeReadRecordProps(db, 0, &count, &prop, &buffer, &size), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_GT(size, sizeof small);

    // Without CEDB_AUTOINCREMENT the position stays: the same record twice.
    std::vector<BYTE> big(256);
    buffer = big.data();
    size = static_cast<DWORD>(big.size());
    // The first id is a property the record lacks; it still gets a slot flagged CEDB_PROPNOTFOUND,
    // so count stays 2 and the name is values[1].
    CEPROPID props[2] = {0x4002001F, kName};
    count = 2;
    CEOID first = CeReadRecordProps(db, 0, &count, props, &buffer, &size);
    ASSERT_NE(first, 0u);
    // A caller buffer that is big enough is written in place, not reallocated.
    EXPECT_EQ(buffer, big.data());
    ASSERT_EQ(count, 2);
    auto* values = reinterpret_cast<CEPROPVAL*>(buffer);
    EXPECT_EQ(values[0].wFlags & CEDB_PROPNOTFOUND, CEDB_PROPNOTFOUND);
    EXPECT_EQ(std::u16string(values[1].val.lpwstr), u"Business");
    count = 0;
    LPBYTE all = nullptr;
    DWORD allSize = 0;
    // A count of zero with a null property list asks for every property; the same oid as before
    // shows the position did not move, and the record has only its name.
    EXPECT_EQ(CeReadRecordProps(db, CEDB_ALLOWREALLOC, &count, nullptr, &all, &allSize), first);
    EXPECT_EQ(count, 1);
    LocalFree(all);

    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfo(first, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_RECORD);
    ASSERT_TRUE(store().DeleteCategory(u"Business").ok());
    // Once the category is deleted, its record's oid no longer resolves.
    EXPECT_FALSE(CeOidGetInfo(first, &info));
}

TEST_F(CategoriesDatabase, OpeningAndClosingErrors) {
    CEGUID volume;
    CREATE_INVALIDGUID(&volume);
    CEOID oid = 0;
    // A database the store does not provide fails with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(CeOpenDatabaseEx(&volume, &oid, u"Memos Database", 0, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // The request's hwnd is not a real window, so the open is refused even with the size of 20
    // that Subscribe uses; the next request has a real window but a size of 8, and is refused too.
    CENOTIFYREQUEST noWindow = {20, reinterpret_cast<HWND>(0x1234), CEDB_EXNOTIFICATION, nullptr, 100};
    EXPECT_EQ(CeOpenDatabaseEx(&volume, &oid, u"Appointments Database", 0, 0, &noWindow), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CENOTIFYREQUEST tooSmall = {8, window(), CEDB_EXNOTIFICATION, nullptr, 100};
    EXPECT_EQ(CeOpenDatabaseEx(&volume, &oid, u"Appointments Database", 0, 0, &tooSmall), INVALID_HANDLE_VALUE);

    HANDLE db = CeOpenDatabaseEx(&volume, &oid, u"Tasks Database", 0, 0, nullptr);
    ASSERT_NE(db, INVALID_HANDLE_VALUE);
    CEOID byOid = oid;
    // Opening by object id alone: with a null volume and name, the given oid is used and left
    // unchanged.
    HANDLE same = CeOpenDatabaseEx(nullptr, &byOid, nullptr, 0, 0, nullptr);
    ASSERT_NE(same, INVALID_HANDLE_VALUE);
    EXPECT_EQ(byOid, oid);
    EXPECT_TRUE(CloseHandle(same));
    EXPECT_TRUE(CloseHandle(db));
    // A second close fails, and the closed handle then gives ERROR_INVALID_HANDLE.
    EXPECT_FALSE(CloseHandle(db));
    EXPECT_EQ(CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Freeing a null notification fails.
    EXPECT_FALSE(CeFreeNotification(nullptr, nullptr));
}

}  // namespace
