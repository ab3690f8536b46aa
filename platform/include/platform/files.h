// Files of the device: CreateFileW, ReadFile and WriteFile over the device
// root (kernel.h: DevicePathToHostPath), so a device path such as
// "\My Documents\x.dbc" names a host file under the root and no path can
// leave it. A file handle shares the kernel's handle table; CloseHandle
// closes it. Reads and writes are unbuffered and synchronous.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_NONE = 0;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr LONG ERROR_FILE_EXISTS = 80;

struct SECURITY_ATTRIBUTES;

// Opens or creates a file by device path. Returns INVALID_HANDLE_VALUE with
// ERROR_PATH_NOT_FOUND for a path outside the root or in a missing folder,
// ERROR_FILE_NOT_FOUND for OPEN_EXISTING of a missing file, ERROR_FILE_EXISTS
// for CREATE_NEW of an existing one, ERROR_ACCESS_DENIED when the host
// refuses. Sharing, security and attributes are accepted and ignored.
HANDLE CreateFileW(LPCWSTR devicePath, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                   DWORD disposition, DWORD attributes, HANDLE templateFile);
// Reads up to `size` bytes at the file position; `*done` gets the count (0
// at the end). FALSE with ERROR_INVALID_HANDLE for a bad handle or one not
// opened for reading.
BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* done, void* overlapped);
// Writes `size` bytes at the file position; `*done` gets the count written.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* done, void* overlapped);
// Deletes a file by device path; FALSE with ERROR_FILE_NOT_FOUND when absent.
BOOL DeleteFileW(LPCWSTR devicePath);

}  // extern "C++"

#pragma GCC visibility pop
