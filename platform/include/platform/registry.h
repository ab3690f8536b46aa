// The device registry: a tree of keys holding named, typed values.
//
// It lives in one SQLite file, registry.db, in the device root, shared by every
// process that uses the same root (the plug-in and the companion read and write
// it at the same time). The file is opened on first use, kept open with its
// statements prepared, and reopened when the device root changes. A file that
// is not a registry database is reported on stderr, every call fails with
// ERROR_BADDB, and the file is left as it is.
//
// Key paths use '\' between components; a leading '\' is tolerated. Key paths
// and value names compare case-insensitively (Unicode simple case folding) and
// keep the spelling they were created with. Deleting a key deletes its subkeys.
//
// Buffer rules for the value calls: a null data pointer with a size pointer
// reports the size; a buffer that is too small gives ERROR_MORE_DATA with the
// needed size and leaves the buffer alone; a missing value gives
// ERROR_FILE_NOT_FOUND. REG_SZ data is UTF-16 with its terminator, and its size
// includes the terminator (a string set without one is stored with one).
//
// Every call returns ERROR_SUCCESS or an error code (types.h); a stale or
// closed HKEY gives ERROR_INVALID_HANDLE.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

using REGSAM = DWORD;
using PHKEY = HKEY*;
struct SECURITY_ATTRIBUTES;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Dispositions reported by RegCreateKeyExW.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// Access rights are accepted and not enforced.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr LONG ERROR_KEY_DELETED = 1018;

// Opens or creates `subKey` (and the keys above it) under `key`. `disposition`
// may be null. The new HKEY is closed with RegCloseKey.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM sam,
                     SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist. A null or empty subKey
// opens a new handle to `key` itself.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegCloseKey(HKEY key);
// `name` null or empty is the key's default value. `type`, `data` and
// `dataSize` may each be null (data without dataSize is ERROR_INVALID_PARAMETER).
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// REG_DWORD needs exactly 4 bytes (else ERROR_INVALID_PARAMETER).
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes `subKey` with everything below it. The predefined roots cannot be
// deleted (ERROR_ACCESS_DENIED).
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Values in case-insensitive name order. `nameLength` is the capacity in
// WCHARs on entry (terminator included) and the length without terminator on
// return; a short name buffer gives ERROR_MORE_DATA. Past the last value:
// ERROR_NO_MORE_ITEMS.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize);
// Subkeys in case-insensitive name order, with the same name buffer rules.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classLength, FILETIME* lastWriteTime);
// Writes are durable when they return; kept for callers that flush.
LONG RegFlushKey(HKEY key);

}  // extern "C++"

#pragma GCC visibility pop
