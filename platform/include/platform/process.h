// Starting programs installed on the device.
//
// CreateProcessW takes a device path ("\windows\x.exe"), maps it into the
// device root and starts the executable found there, without waiting for it.
// A bare name ("calendar.exe") is looked for in "\windows". A path that
// would leave the root, even through a symbolic link, is refused.
// The child inherits the device root, the device locale and time zone and,
// while the virtual clock runs, the clock's current local time (the child
// calls AdoptInheritedClock to pick it up). The platform reaps the child; the
// handles in PROCESS_INFORMATION are null, as nothing here waits on them.
//
// What a host sees of the programs started (their list, their output) is in
// process_host.h.
#pragma once

#include "platform/kernel.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;

// `commandLine` may be null or empty; a non-empty one is passed as the
// program's single argument. The security, inheritance, flags, environment,
// directory and start-up arguments are ignored. FALSE with the last error set:
// ERROR_INVALID_PARAMETER (no program), ERROR_BAD_PATHNAME (outside the
// root), ERROR_FILE_NOT_FOUND (nothing installed there), ERROR_BAD_EXE_FORMAT
// (not an executable), ERROR_NOT_ENOUGH_MEMORY (the start failed).
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPVOID startupInfo,
                    LPPROCESS_INFORMATION processInformation);

}  // extern "C++"

#pragma GCC visibility pop
