// The device kernel: UTF-16 string helpers, the clock, threads and
// synchronisation objects, modules and their resources, the device root.
//
// Every time the platform hands out comes from one clock, either real or
// virtual. The virtual clock stands still until a test or a host script moves
// it; the window manager fires timers against it. Waits with a time-out are
// measured on the real clock even when the virtual clock is in use, since a
// thread blocked on an event cannot be woken by a clock nobody advances.
//
// Kernel objects (threads, events, semaphores, and the database handles of the
// property databases) share one handle table; CloseHandle closes any of them.
#pragma once

#include <cstdarg>

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// ---- UTF-16 strings -------------------------------------------------------
// The printf family understands %d %i %u %x %X %c %s %S %ls %hs %% with flags
// '-', '0', '+', ' ', '#', width and precision ('*' too). %s and %ls take a
// WCHAR string, %S and %hs a char string (UTF-8), %c a WCHAR, %hc a char.
// Integers are 32-bit ('l' too, as on the device); 'll' and 'I64' are 64-bit.
// Output is always terminated; wsprintfW writes at most 1024 WCHARs including
// the terminator, as on the device. _snwprintf's capacity includes the
// terminator; it returns -1 when the output was cut.
int wsprintfW(LPWSTR out, LPCWSTR format, ...);
int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args);
int _snwprintf(LPWSTR out, size_t capacity, LPCWSTR format, ...);
int wcscmp(LPCWSTR a, LPCWSTR b);
int wcsncmp(LPCWSTR a, LPCWSTR b, size_t n);
int _wcsicmp(LPCWSTR a, LPCWSTR b);
int _wcsnicmp(LPCWSTR a, LPCWSTR b, size_t n);
size_t wcslen(LPCWSTR s);
LPWSTR wcscpy(LPWSTR dst, LPCWSTR src);
LPWSTR wcsncpy(LPWSTR dst, LPCWSTR src, size_t n);
LPWSTR wcscat(LPWSTR dst, LPCWSTR src);
LPWSTR wcschr(LPWSTR s, WCHAR c);
LPCWSTR wcschr(LPCWSTR s, WCHAR c);
LPWSTR wcsstr(LPWSTR s, LPCWSTR needle);
LPWSTR wcstok(LPWSTR s, LPCWSTR delimiters);  // keeps its state per thread
long _wtol(LPCWSTR s);
int _wtoi(LPCWSTR s);
int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int capacity);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
WCHAR towupper(WCHAR c);
WCHAR towlower(WCHAR c);

// ---- Memory -----------------------------------------------------------------
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
HLOCAL LocalAlloc(UINT flags, size_t bytes);
HLOCAL LocalReAlloc(HLOCAL memory, size_t bytes, UINT flags);
HLOCAL LocalFree(HLOCAL memory);  // returns NULL on success
size_t LocalSize(HLOCAL memory);  // bytes requested at the last (re)allocation

// ---- Last error ---------------------------------------------------------------
// Kept per thread.
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_TOO_MANY_POSTS = 298;  // ReleaseSemaphore past the maximum
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Clock ------------------------------------------------------------------
void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);  // UTC
DWORD GetTickCount();                 // milliseconds since the clock started
BOOL SetLocalTime(const SYSTEMTIME* local);
BOOL SetSystemTime(const SYSTEMTIME* utc);
// FALSE when the record is not a valid date and time; wDayOfWeek is ignored.
BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out);
// Fills wDayOfWeek.
BOOL FileTimeToSystemTime(const FILETIME* in, SYSTEMTIME* out);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);  // -1, 0, 1
void Sleep(DWORD milliseconds);

// ---- Threads and synchronisation ----------------------------------------------
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// The handle stays valid (and signalled) after the thread ends, until it is
// closed; closing the handle of a running thread lets it run on. Thread ids
// are never reused within the process. creationFlags is ignored.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);
DWORD GetCurrentThreadId();
// Named events share the namespace of named semaphores; a name already used by
// the other kind fails with ERROR_INVALID_HANDLE.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);
// A named semaphore is shared by every open of that name in the process; a
// second create of an existing name returns a new handle to the same object
// and sets ERROR_ALREADY_EXISTS.
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES security, LONG initialCount, LONG maximumCount, LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);
// WAIT_OBJECT_0 (+ index), WAIT_TIMEOUT, or WAIT_FAILED with the last error
// set (ERROR_INVALID_HANDLE for a stale handle or one that cannot be waited on).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
// FALSE with ERROR_INVALID_HANDLE for a stale or twice-closed handle.
BOOL CloseHandle(HANDLE handle);

// Recursive: the owning thread may enter again and must leave as often.
struct CRITICAL_SECTION {
    void* impl;  // owned by the kernel between Initialize and Delete
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
LONG InterlockedExchange(LONG volatile* target, LONG value);

// ---- Modules and resources ----------------------------------------------------
// ELF has no ordinals and no resource section, so a module describes itself:
// at load (a constructor in the module) it calls RegisterModuleDescriptor with
// its exports' ordinals and its resources. Its HINSTANCE is its load address.
using FARPROC = void (*)();

struct ModuleOrdinal {
    WORD ordinal;
    const char* exportName;
};
struct ModuleString {
    UINT id;
    LPCWSTR text;
};
// A picture as XPM text (the lines of an XPM array, in order).
struct ModuleImage {
    UINT id;
    const char* const* xpm;
    UINT lineCount;
};
// Dialog templates and other structured resources, opaque to the kernel; the
// dialog manager interprets them.
struct ModuleBlob {
    UINT id;
    const void* data;
};
struct ModuleDescriptor {
    const ModuleOrdinal* ordinals;
    UINT ordinalCount;
    const ModuleString* strings;
    UINT stringCount;
    const ModuleImage* bitmaps;
    UINT bitmapCount;
    const ModuleImage* icons;
    UINT iconCount;
    const ModuleBlob* dialogs;
    UINT dialogCount;
};
// Records the descriptor of the module containing `addressInModule`; returns
// the module's HINSTANCE. The descriptor must outlive the module.
HINSTANCE RegisterModuleDescriptor(const void* addressInModule, const ModuleDescriptor* descriptor);
void UnregisterModuleDescriptor(HINSTANCE instance);
const ModuleDescriptor* GetModuleDescriptor(HINSTANCE instance);

// LoadLibraryW takes a host file path (UTF-16) or a device path.
HMODULE LoadLibraryW(LPCWSTR path);
BOOL FreeLibrary(HMODULE module);
// `name` is an export name, or MAKEINTRESOURCEW(ordinal).
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);
// Copies string `id` into `buffer` (capacity in WCHARs, terminator included),
// truncating; returns the length copied without the terminator. A missing id
// gives 0 with an empty buffer and ERROR_RESOURCE_NAME_NOT_FOUND; a capacity
// below 1 or a null buffer gives 0 and ERROR_INVALID_PARAMETER.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int capacity);

// ---- Device root --------------------------------------------------------------
// The folder standing for the device's file system: `--device DIR`, else
// $DAYBRITE_DEVICE, else $XDG_DATA_HOME/daybrite/device (~/.local/share/...).
// Returned as an absolute UTF-8 host path without a trailing slash; the
// pointer stays valid for the life of the process. Reading it does not create
// the folder: whoever first stores a file there calls EnsureDeviceRoot.
const char* GetDeviceRoot();
// A null or empty path returns to the default resolution above. Listeners
// run after the change, on the calling thread.
void SetDeviceRoot(const char* hostPath);
// Creates the root folder (and its parents) when missing; false on failure.
bool EnsureDeviceRoot();
// Maps a device path ("\Windows\x.exe", case-insensitive) to a host path under
// the root. Each component that names an existing entry in any letter case
// takes that entry's spelling; the rest are kept as written. Returns false for
// a path that would leave the root (through "..") or that does not fit.
bool DevicePathToHostPath(LPCWSTR devicePath, char* hostPath, size_t capacity);
// Called whenever SetDeviceRoot changes the root, so the registry and the PIM
// store can reopen their files. Returns an id for RemoveDeviceRootListener.
using DeviceRootListener = void (*)(void* context);
int AddDeviceRootListener(DeviceRootListener listener, void* context);
void RemoveDeviceRootListener(int id);

}  // extern "C++"

#pragma GCC visibility pop
