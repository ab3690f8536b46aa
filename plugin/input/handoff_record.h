// The hand-off record: what the plug-in asks its companion program to do.
// 52 bytes, little-endian, written whole (zeroed first) as the REG_BINARY
// value "reduviri" before the companion is started. The companion reads it,
// checks its size and action, carries it out once and deletes it.
#pragma once

#include <cstddef>

#include "platform/types.h"

inline constexpr const WCHAR* kHandoffKeyPath = u"SOFTWARE\\Quillmark, Inc.\\Daybrite";
inline constexpr const WCHAR* kHandoffValueName = u"reduviri";
inline constexpr const WCHAR* kCompanionProgram = u"\\windows\\deduzuvuve.exe";

enum HandoffAction : DWORD {
    kOpenTask = 0,
    kOpenAppointment = 1,
    kOpenContact = 2,
    kNewTask = 3,
    kNewAppointment = 4,
};
inline constexpr DWORD kHandoffActionCount = 5;

struct HandoffRecord {
    SYSTEMTIME date;     // listed day, day of a new task, or start of a new appointment
    SYSTEMTIME endDate;  // end of a new appointment, else zero
    DWORD action;        // HandoffAction
    DWORD itemOid;       // 0 for new items
    DWORD paramA;
    DWORD paramB;
    DWORD reserved;
};

static_assert(sizeof(HandoffRecord) == 52, "the companion reads exactly 52 bytes");
static_assert(offsetof(HandoffRecord, action) == 32 && offsetof(HandoffRecord, itemOid) == 36 &&
                  offsetof(HandoffRecord, paramA) == 40 && offsetof(HandoffRecord, paramB) == 44,
              "field offsets are fixed by the companion");
