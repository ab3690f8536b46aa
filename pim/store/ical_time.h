// libical's time fields and the store's floating ticks: a wall-clock time
// (or a DATE's midnight) read as if it were UTC.
#pragma once

#include <libical/ical.h>

#include "pim/pim_time.h"

namespace pim {

PimTicks IcalToFloating(const icaltimetype& t);
// A DATE when `isDate`, dropping the time of day.
icaltimetype FloatingToIcal(PimTicks floating, bool isDate = false);

}  // namespace pim
