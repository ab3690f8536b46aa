// Loading the tasks of a range of days into the task store.
#pragma once

#include "plugin/outlook/outlook_queries.h"

// Incomplete tasks starting or due in the range, plus spanning, undated and
// overdue ones as the settings choose.
void QueryTasks(const LoadRequest& request);
