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
