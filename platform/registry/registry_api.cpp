// The Reg* calls: HKEY handles over key ids, argument checks, and the
// predefined roots.
#include <cstdint>
#include <cstring>
#include <optional>

#include "kernel/handle_table.h"
#include "kernel/live_counts.h"
#include "pim/utf.h"
#include "platform/registry.h"
#include "registry/key_names.h"
#include "registry/registry_database.h"

using pim::Utf8ToUtf16;

using namespace daybrite;
using namespace daybrite::registry;

namespace {

// One table entry per HKEY handed out. The generation lets Resolve refuse handles opened on an
// earlier database file.
struct OpenKey {
    KeyId id;
    std::uint64_t generation;  // the database generation it was opened in
};

// Created once and never freed, so the table is not destroyed during static destruction.
HandleTable<OpenKey>& Keys() {
    static auto* keys = new HandleTable<OpenKey>;
    return *keys;
}

// The predefined roots map to fixed ids without a table entry. They never go stale, and closing
// them does nothing.
std::optional<KeyId> PredefinedId(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return kClassesRootId;
    if (key == HKEY_CURRENT_USER) return kCurrentUserId;
    if (key == HKEY_LOCAL_MACHINE) return kLocalMachineId;
    return std::nullopt;
}

// Opens the database and resolves `key`; run with the database lock held.
LONG Resolve(RegistryDatabase& database, HKEY key, KeyId& id) {
    // EnsureOpen runs even for predefined roots, so a missing or foreign database fails every
    // call.
    if (LONG result = database.EnsureOpen(); result != ERROR_SUCCESS) return result;
    if (std::optional<KeyId> root = PredefinedId(key)) {
        id = *root;
        return ERROR_SUCCESS;
    }
    std::shared_ptr<OpenKey> open = Keys().Resolve(reinterpret_cast<std::uintptr_t>(key));
    // A generation mismatch means the handle was opened on another device root's file, where its
    // id may name a different key. Such a handle is refused but stays in the table until closed.
    if (!open || open->generation != database.generation()) return ERROR_INVALID_HANDLE;
    id = open->id;
    return ERROR_SUCCESS;
}

LONG NewHandle(KeyId id, std::uint64_t generation, PHKEY result) {
    std::uintptr_t value = Keys().Insert(std::make_shared<OpenKey>(OpenKey{id, generation}));
    // The table returns 0 when insertion fails, so 0 is never handed out as an HKEY.
    if (value == 0) return ERROR_OUTOFMEMORY;
    *result = reinterpret_cast<HKEY>(value);
    return ERROR_SUCCESS;
}

// A null value name is treated as the empty name.
std::string FoldedValueName(LPCWSTR name) { return MakeName(name ? name : u"").folded; }

// Copies a name into a caller buffer measured in WCHARs with the terminator.
LONG CopyName(const std::string& utf8, LPWSTR out, LPDWORD capacity) {
    // On success *capacity becomes the length without the terminator. For example, "Run" needs
    // capacity 4 and returns 3. On ERROR_MORE_DATA, *capacity is left unchanged.
    std::u16string name = Utf8ToUtf16(utf8);
    if (!out || !capacity) return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *capacity) return ERROR_MORE_DATA;
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    *capacity = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// REG_SZ is kept with its terminator even when the caller left it off.
bool NeedsTerminator(DWORD type, const BYTE* data, DWORD size) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // A size below 2 is tested first, so null data with size 0 is never read. "A" sent as the two
    // bytes 41 00 fails the last-two-bytes test and gets a second terminator pair, becoming 4
    // bytes.
    return size < 2 || data[size - 1] != 0 || data[size - 2] != 0;
}

}  // namespace

// Counts every handle still in the table, including stale ones.
std::size_t daybrite::OpenRegistryKeyCount() { return Keys().LiveCount(); }

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, SECURITY_ATTRIBUTES*, PHKEY result,
                     LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    // The path is parsed and checked before the database lock is taken.
    std::optional<std::vector<KeyName>> path = SplitKeyPath(subKey);
    if (!path) return ERROR_INVALID_PARAMETER;
    RegistryDatabase& database = RegistryDatabase::Instance();
    auto lock = database.Lock();
    KeyId from = 0;
    if (LONG status = Resolve(database, key, from); status != ERROR_SUCCESS) return status;
    KeyId id = 0;
    bool created = false;
    if (LONG status = database.CreatePath(from, *path, id, created); status != ERROR_SUCCESS) return status;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    // The handle is stamped with the generation while still under the lock, so a concurrent root
    // change cannot slip between lookup and stamp.
    return NewHandle(id, database.generation(), result);
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    std::optional<std::vector<KeyName>> path = SplitKeyPath(subKey);
    if (!path) return ERROR_INVALID_PARAMETER;
    RegistryDatabase& database = RegistryDatabase::Instance();
    auto lock = database.Lock();
    KeyId id = 0;
    if (LONG status = Resolve(database, key, id); status != ERROR_SUCCESS) return status;
    // id serves as both the starting key and the result of the lookup.
    if (LONG status = database.FindPath(id, *path, id); status != ERROR_SUCCESS) return status;
    return NewHandle(id, database.generation(), result);
}

LONG RegCloseKey(HKEY key) {
    if (PredefinedId(key)) return ERROR_SUCCESS;
    // Removing a handle touches only the handle table, never the database or its lock.
    return Keys().Remove(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    // A buffer without a size is rejected before any database work.
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    std::string folded = FoldedValueName(name);
    RegistryDatabase& database = RegistryDatabase::Instance();
    auto lock = database.Lock();
    KeyId id = 0;
    if (LONG status = Resolve(database, key, id); status != ERROR_SUCCESS) return status;
    return database.QueryValue(id, folded, type, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    // REG_DWORD must be exactly 4 bytes. String types must have an even byte count because they
    // hold UTF-16.
    if ((!data && dataSize > 0) || (type == REG_DWORD && dataSize != 4)) return ERROR_INVALID_PARAMETER;
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && dataSize % 2 != 0) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> terminated;
    // data is pointed at terminated, which must outlive the SetValue call below.
    if (NeedsTerminator(type, data, dataSize)) {
        terminated.assign(data, data + dataSize);
        terminated.insert(terminated.end(), {0, 0});
        data = terminated.data();
        dataSize = static_cast<DWORD>(terminated.size());
    }
    // The value name keeps both its written form and its folded form; lookups elsewhere use only
    // the folded one.
    KeyName valueName = MakeName(name ? name : u"");
    RegistryDatabase& database = RegistryDatabase::Instance();
    auto lock = database.Lock();
    KeyId id = 0;
    if (LONG status = Resolve(database, key, id); status != ERROR_SUCCESS) return status;
    return database.SetValue(id, valueName, type, data, dataSize);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
    std::string folded = FoldedValueName(name);
    RegistryDatabase& database = RegistryDatabase::Instance();
    auto lock = database.Lock();
    KeyId id = 0;
    if (LONG status = Resolve(database, key, id); status != ERROR_SUCCESS) return status;
    return database.DeleteValue(id, folded);
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    std::optional<std::vector<KeyName>> path = SplitKeyPath(subKey);
    if (!path) return ERROR_INVALID_PARAMETER;
    RegistryDatabase& database = RegistryDatabase::Instance();
    auto lock = database.Lock();
    KeyId id = 0;
    if (LONG status = Resolve(database, key, id); status != ERROR_SUCCESS) return status;
    if (LONG status = database.FindPath(id, *path, id); status != ERROR_SUCCESS) return status;
    // Roots can be reached through an empty path, e.g. RegDeleteKeyW(HKEY_CURRENT_USER, L"")
    // resolves to id 2. That case is refused here.
    if (id == kClassesRootId || id == kCurrentUserId || id == kLocalMachineId) return ERROR_ACCESS_DENIED;
    return database.DeleteKey(id);
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD dataSize) {
    if (!name || !nameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    ValueRow row;
    {
        RegistryDatabase& database = RegistryDatabase::Instance();
        auto lock = database.Lock();
        KeyId id = 0;
        if (LONG status = Resolve(database, key, id); status != ERROR_SUCCESS) return status;
        if (LONG status = database.EnumValue(id, index, row); status != ERROR_SUCCESS) return status;
    }
    if (LONG status = CopyName(row.name, name, nameLength); status != ERROR_SUCCESS) return status;
    if (type) *type = row.type;
    // Without dataSize the caller wants only the name and type, which are already written.
    if (!dataSize) return ERROR_SUCCESS;
    auto bytes = static_cast<DWORD>(row.data.size());
    // A short buffer gets the required size back. The name and type have already been filled in.
    if (data && *dataSize < bytes) {
        *dataSize = bytes;
        return ERROR_MORE_DATA;
    }
    // Null data with a dataSize acts as a size query and succeeds.
    if (data && bytes) std::memcpy(data, row.data.data(), bytes);
    *dataSize = bytes;
    return ERROR_SUCCESS;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR keyClass,
                   LPDWORD classLength, FILETIME* lastWriteTime) {
    if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
    std::string subKey;
    {
        RegistryDatabase& database = RegistryDatabase::Instance();
        auto lock = database.Lock();
        KeyId id = 0;
        if (LONG status = Resolve(database, key, id); status != ERROR_SUCCESS) return status;
        if (LONG status = database.EnumKey(id, index, subKey); status != ERROR_SUCCESS) return status;
    }
    if (LONG status = CopyName(subKey, name, nameLength); status != ERROR_SUCCESS) return status;
    // Keys carry no class and no write time.
    if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;
    // Zeroed whether or not a class buffer was given, so callers always read length 0.
    if (classLength) *classLength = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
    RegistryDatabase& database = RegistryDatabase::Instance();
    auto lock = database.Lock();
    KeyId id = 0;
    // Only opens the database and checks the handle; nothing is written or flushed here.
    return Resolve(database, key, id);
}
