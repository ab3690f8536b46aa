// The table of fired reminders (pim/reminders.h), added to stores made
// before it when they are opened: one write transaction, only then.
#pragma once

#include <sqlite3.h>

#include "pim/pim_store.h"

namespace pim {

// Call after PrepareSchema accepted the file.
PimResult PrepareReminderSchema(sqlite3* db);

}  // namespace pim
