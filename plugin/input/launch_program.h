// Starting the other programs of the device from the header: the platform's
// calendar and tasks programs, and the product's application named in the
// registry. None is waited for and a failed start is not reported.
#pragma once

#include "platform/types.h"

inline constexpr const WCHAR* kCalendarProgram = u"calendar.exe";
inline constexpr const WCHAR* kTasksProgram = u"tasks.exe";
inline constexpr const WCHAR* kAppLocationKeyPath = u"\\SOFTWARE\\Quillmark, Inc.\\Daybrite App";
inline constexpr const WCHAR* kAppLocationValue = u"AppLocn";

// CreateProcessW with an empty command line.
void StartProgram(LPCWSTR path);
// The program named by "AppLocn"; one MessageBeep(MB_ICONHAND) when the key
// or the value cannot be read.
void StartRegisteredApplication();
