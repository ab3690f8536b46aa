// The restriction texts of the appointment and task queries, with dates and
// times in the device locale's forms.
#pragma once

#include "plugin/outlook/outlook_queries.h"

// The restriction texts, built into `out` (RestrictionCapacity WCHARs).
void BuildAppointmentRestriction(const LoadRequest& request, LPWSTR out);

void BuildTaskRestriction(const LoadRequest& request, LPWSTR out);

// The date as the restriction parser reads it: the user's short-date picture
// with its year widened to four digits. `out` holds QueryTextCapacity WCHARs.
void FormatQueryDate(const SYSTEMTIME* date, LPWSTR out);

// The time without seconds in the user's format. `out` as above.
void FormatQueryTime(const SYSTEMTIME* time, LPWSTR out);
