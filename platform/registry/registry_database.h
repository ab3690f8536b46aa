// The registry's SQLite file and the operations on it, by key id.
//
// One connection per process, opened on first use in the current device root
// and kept with its statements prepared; a device-root change closes it and
// the next call opens the new root's file. Every member runs with the lock
// from Lock() held. Results are registry error codes (types.h).
//
// Schema: keys(id, parent, name, folded) with the three roots as ids 1..3,
// and key_values(key, name, folded, type, data). Deleting a key cascades to
// its subkeys and values. The file carries an application id, so a foreign
// SQLite file is told apart from an empty new one.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/types.h"
#include "registry/key_names.h"
#include "registry/statement.h"

namespace daybrite::registry {

using KeyId = std::int64_t;
constexpr KeyId kClassesRootId = 1;
constexpr KeyId kCurrentUserId = 2;
constexpr KeyId kLocalMachineId = 3;

struct ValueRow {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class RegistryDatabase {
public:
    static RegistryDatabase& Instance();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

    // ERROR_SUCCESS once the file is open; ERROR_BADDB for a file that is not
    // a registry database, ERROR_CANTOPEN when it cannot be opened.
    LONG EnsureOpen();
    // Changes whenever the connection is dropped for a new device root, so
    // handles opened on the old file are recognised as stale.
    std::uint64_t generation() const { return generation_; }

    LONG FindPath(KeyId from, const std::vector<KeyName>& path, KeyId& key);
    LONG CreatePath(KeyId from, const std::vector<KeyName>& path, KeyId& key, bool& created);
    LONG DeleteKey(KeyId key);
    LONG EnumKey(KeyId key, DWORD index, std::string& name);

    // Applies the buffer rules of RegQueryValueExW straight from the row.
    LONG QueryValue(KeyId key, const std::string& folded, LPDWORD type, LPBYTE data, LPDWORD size);
    LONG SetValue(KeyId key, const KeyName& name, DWORD type, const BYTE* data, DWORD size);
    LONG DeleteValue(KeyId key, const std::string& folded);
    LONG EnumValue(KeyId key, DWORD index, ValueRow& row);

private:
    RegistryDatabase();
    LONG Open(const std::string& path);
    LONG Validate();
    LONG CreateSchema();
    LONG PrepareStatements();
    void Close();
    void Abandon();  // in a forked child: forget the parent's connection
    LONG Exec(const char* sql);
    LONG FindChild(KeyId parent, const KeyName& name, KeyId& child);
    LONG InsertChild(KeyId parent, const KeyName& name, bool& inserted);
    LONG Fail(int sqliteCode, LONG fallback);

    static void OnRootChanged(void* self);
    static void BeforeFork();
    static void AfterForkParent();
    static void AfterForkChild();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::uint64_t generation_ = 1;
    std::string reportedPath_;  // the bad file already reported on stderr

    Statement findChild_, insertChild_, deleteKey_, enumKey_;
    Statement queryValue_, setValue_, deleteValue_, enumValue_;
    Statement begin_, commit_, rollback_;
};

}  // namespace daybrite::registry
