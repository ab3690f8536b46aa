// The queries a load runs, each on a loader thread with StoreLock held and
// the OutlookConnection open. Each empties its store first and fills it from
// the object model for the request's range; a failing step ends the query
// with what it has. Each pauses the loader delay after every item and stops
// early when the load is overtaken (loadAbort) or the loader shuts down.
#pragma once

#include "platform/types.h"
#include "plugin/outlook/load_request.h"

constexpr int QueryTextCapacity = 32;
constexpr int RestrictionCapacity = 1024;

// The date as the restriction parser reads it: the user's short-date picture
// with its year widened to four digits. `out` holds QueryTextCapacity WCHARs.
void FormatQueryDate(const SYSTEMTIME* date, LPWSTR out);
// The time without seconds in the user's format. `out` as above.
void FormatQueryTime(const SYSTEMTIME* time, LPWSTR out);

// The restriction texts, built into `out` (RestrictionCapacity WCHARs).
void BuildAppointmentRestriction(const LoadRequest& request, LPWSTR out);
void BuildTaskRestriction(const LoadRequest& request, LPWSTR out);

// Every appointment and occurrence overlapping the range, in order of start.
void QueryAppointments(const LoadRequest& request);
// Incomplete tasks starting or due in the range, plus spanning, undated and
// overdue ones as the settings choose.
void QueryTasks(const LoadRequest& request);
// Birthday and anniversary entries of the BirthdayIndex that fall in the range.
void QueryBirthdays(const LoadRequest& request);
