// The date and time ranges the formatter and the parser accept (calendar
// arithmetic itself is pim/civil.h).
#pragma once

#include "platform/types.h"

namespace nls {

// Years 1601..30827, the span a FILETIME covers; wDayOfWeek is not checked.
bool IsValidDate(const SYSTEMTIME& date);
bool IsValidTime(const SYSTEMTIME& time);

}  // namespace nls
