// The BirthdayIndex: every contact's birthday and anniversary, month and day
// with the stored year, so that a load can pick the ones in its range
// without walking all contacts.
//
// BuildBirthdayIndex scans into an index of its own and, when the scan was
// not stopped, copies it in whole under BirthdayIndexLock, so a load
// (QueryBirthdays, which takes the lock after StoreLock) sees the old or the
// new index, never a partial one. A rebuild that cannot reach the contacts
// publishes an empty one.
#pragma once

#include "platform/types.h"

constexpr int BirthdayIndexCapacity = 1024;

struct BirthdayIndexEntry {
    DWORD oid;
    BYTE month;       // 1..12
    BYTE day;         // 1..31
    BYTE isBirthday;  // 1 birthday, 0 anniversary
    WORD year;        // of birth or of the wedding
};

// Scans every contact; ends by setting IndexDoneEvent and LoadWakeEvent.
void BuildBirthdayIndex();

// Reading, for tests and the load (callers hold BirthdayIndexLock or know
// that no rebuild runs).
int BirthdayIndexCount();
const BirthdayIndexEntry* BirthdayIndexAt(int i);  // null outside 0..count-1
