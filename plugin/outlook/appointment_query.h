// Loading the appointments of a range of days into the appointment store.
#pragma once

#include "plugin/outlook/outlook_queries.h"

// Every appointment and occurrence overlapping the range, in order of start.
void QueryAppointments(const LoadRequest& request);
