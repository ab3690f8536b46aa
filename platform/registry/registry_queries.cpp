// The registry operations on an open database, by key id.
#include <cstring>

#include "registry/registry_database.h"

namespace daybrite::registry {

// Looks up one child of `parent` by its folded name. `child` is written only when a row comes
// back, so a miss leaves it unchanged. No row gives ERROR_FILE_NOT_FOUND, and any other step
// result goes to Fail with ERROR_CANTREAD.
LONG RegistryDatabase::FindChild(KeyId parent, const KeyName& name, KeyId& child) {
    StatementUse use(findChild_);
    use->Bind(1, parent);
    use->Bind(2, name.folded);
    int rc = use->Step();
    if (rc == SQLITE_ROW) {
        child = use->Int(0);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : Fail(rc, ERROR_CANTREAD);
}

LONG RegistryDatabase::InsertChild(KeyId parent, const KeyName& name, bool& inserted) {
    StatementUse use(insertChild_);
    use->Bind(1, parent);
    use->Bind(2, name.name);
    use->Bind(3, name.folded);
    int rc = use->Step();
    if (rc != SQLITE_DONE) return Fail(rc, ERROR_CANTWRITE);
    // `inserted` is true only when the statement changed a row, so a caller can tell a new key
    // from one the statement left as it was. The new key's id is not read here.
    inserted = sqlite3_changes(db_) > 0;
    return ERROR_SUCCESS;
}

LONG RegistryDatabase::FindPath(KeyId from, const std::vector<KeyName>& path, KeyId& key) {
    key = from;
    for (const KeyName& name : path)
        if (LONG result = FindChild(key, name, key); result != ERROR_SUCCESS) return result;
    return ERROR_SUCCESS;
}

// Reads first, so opening an existing key (the common case, before every
// paint) takes no write lock.
LONG RegistryDatabase::CreatePath(KeyId from, const std::vector<KeyName>& path, KeyId& key, bool& created) {
    created = false;
    LONG result = FindPath(from, path, key);
    // Any result other than not-found ends the call here without a transaction, and that includes
    // success.
    if (result != ERROR_FILE_NOT_FOUND) return result;
    {
        // The BEGIN statement's use ends with this block, so it is reset before any insert runs.
        StatementUse begin(begin_);
        int rc = begin->Step();
        if (rc != SQLITE_DONE) return Fail(rc, ERROR_CANTWRITE);
    }
    // The path is walked again from `from` inside the transaction. Each name is inserted and then
    // read back, because the insert yields no id and an existing key must still be followed.
    key = from;
    result = ERROR_SUCCESS;
    for (const KeyName& name : path) {
        bool inserted = false;
        result = InsertChild(key, name, inserted);
        if (result == ERROR_SUCCESS) result = FindChild(key, name, key);
        if (result != ERROR_SUCCESS) break;
        // Overwritten at every level, so `created` ends up saying whether the final key of the
        // path is new.
        created = inserted;
    }
    // Commits on success and rolls back after the first failure. A failing rollback does not
    // replace the earlier error.
    StatementUse end(result == ERROR_SUCCESS ? commit_ : rollback_);
    int rc = end->Step();
    if (result == ERROR_SUCCESS && rc != SQLITE_DONE) result = Fail(rc, ERROR_CANTWRITE);
    return result;
}

LONG RegistryDatabase::DeleteKey(KeyId key) {
    StatementUse use(deleteKey_);
    use->Bind(1, key);
    int rc = use->Step();
    if (rc != SQLITE_DONE) return Fail(rc, ERROR_CANTWRITE);
    // No changed row means there was no key with that id.
    return sqlite3_changes(db_) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegistryDatabase::EnumKey(KeyId key, DWORD index, std::string& name) {
    StatementUse use(enumKey_);
    use->Bind(1, key);
    use->Bind(2, static_cast<std::int64_t>(index));
    int rc = use->Step();
    // An index past the last child is reported as ERROR_NO_MORE_ITEMS, so callers count up from 0
    // until they get it.
    if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
    if (rc != SQLITE_ROW) return Fail(rc, ERROR_CANTREAD);
    name = use->Text(0);
    return ERROR_SUCCESS;
}

LONG RegistryDatabase::QueryValue(KeyId key, const std::string& folded, LPDWORD type, LPBYTE data, LPDWORD size) {
    StatementUse use(queryValue_);
    use->Bind(1, key);
    use->Bind(2, folded);
    int rc = use->Step();
    if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
    if (rc != SQLITE_ROW) return Fail(rc, ERROR_CANTREAD);
    if (type) *type = static_cast<DWORD>(use->Int(0));
    const void* blob = use->Blob(1);
    auto bytes = static_cast<DWORD>(use->Bytes(1));
    // With no size pointer, only the type is reported. With a size but no buffer, *size becomes
    // the stored length. With a buffer too small, e.g. *size 2 for a 4-byte value, *size becomes 4
    // and ERROR_MORE_DATA returns with nothing copied.
    if (!size) return ERROR_SUCCESS;
    if (data && *size < bytes) {
        *size = bytes;
        return ERROR_MORE_DATA;
    }
    // A zero-length value copies nothing, and its blob pointer may be null.
    if (data && bytes) std::memcpy(data, blob, bytes);
    *size = bytes;
    return ERROR_SUCCESS;
}

LONG RegistryDatabase::SetValue(KeyId key, const KeyName& name, DWORD type, const BYTE* data, DWORD size) {
    StatementUse use(setValue_);
    use->Bind(1, key);
    use->Bind(2, name.name);
    use->Bind(3, name.folded);
    use->Bind(4, static_cast<std::int64_t>(type));
    use->BindBlob(5, data, static_cast<int>(size));
    int rc = use->Step();
    return rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc, ERROR_CANTWRITE);
}

LONG RegistryDatabase::DeleteValue(KeyId key, const std::string& folded) {
    StatementUse use(deleteValue_);
    use->Bind(1, key);
    use->Bind(2, folded);
    int rc = use->Step();
    if (rc != SQLITE_DONE) return Fail(rc, ERROR_CANTWRITE);
    // No changed row means the key has no value of that name.
    return sqlite3_changes(db_) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegistryDatabase::EnumValue(KeyId key, DWORD index, ValueRow& row) {
    StatementUse use(enumValue_);
    use->Bind(1, key);
    use->Bind(2, static_cast<std::int64_t>(index));
    int rc = use->Step();
    if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
    if (rc != SQLITE_ROW) return Fail(rc, ERROR_CANTREAD);
    row.name = use->Text(0);
    row.type = static_cast<DWORD>(use->Int(1));
    auto blob = static_cast<const BYTE*>(use->Blob(2));
    // An empty value gives an empty `data` vector.
    row.data.assign(blob, blob + use->Bytes(2));
    return ERROR_SUCCESS;
}

}  // namespace daybrite::registry
