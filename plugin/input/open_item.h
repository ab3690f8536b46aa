// Opening and creating items through the companion program: each call
// writes the hand-off record (handoff_record.h) and starts the companion
// without waiting. No result: a failure leaves the tap without effect.
#pragma once

#include "platform/types.h"

// `kind` 0 task, 1 appointment, 2 contact (any other leaves the action 0);
// `date` may be null (no date: zero in the record).
void OpenItem(DWORD oid, DWORD kind, DWORD paramA, DWORD paramB, const SYSTEMTIME* date);
void RequestNewTask(const SYSTEMTIME& day, DWORD paramA, DWORD paramB);
void RequestNewAppointment(const SYSTEMTIME& start, const SYSTEMTIME& end, DWORD paramA, DWORD paramB);
