// Shared steps of the appointment and task queries: a sorted, restricted
// view of a folder with recurrences expanded, and the conversion of an item
// date. Internal to the data layer.
#pragma once

#include "platform/poom.h"
#include "plugin/outlook/com_ptr.h"

// The folder's items sorted by `sortProperty`, recurrences included, then
// restricted by `restriction` and sorted again. Empty on any failure; every
// collection made on the way is released.
ComPtr<IPOutlookItemCollection> RestrictedView(IFolder* folder, const WCHAR* sortProperty,
                                               const WCHAR* restriction);

// The DATE as local calendar fields; false when it cannot be converted.
bool DateToSystemTime(DATE date, SYSTEMTIME* out);

// The pause between items, and whether the load has been overtaken or the
// loader is shutting down.
void PauseBetweenItems();
bool LoadShouldStop();
