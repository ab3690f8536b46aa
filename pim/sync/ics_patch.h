// A device edit written over the calendar text the item came from, so the
// user's server gets back exactly what the user changed.
//
// The source is read as the item it holds and compared field by field with
// the device's item; only the properties of the fields that differ are
// replaced, by libical on the parsed source: every other property,
// parameter, alarm, override and VTIMEZONE stays as written. Changed times
// are written in the form the source uses (the series' TZID, UTC, floating
// or dates); an override whose recurrence id moved keeps its component. An
// edit of anything sets DTSTAMP and LAST-MODIFIED; one that changes times,
// recurrence, location or a to-do's status also raises SEQUENCE (the
// changes that reschedule a meeting for its attendees).
#pragma once

#include <string>

#include "pim/sync/file_item.h"

namespace pim {

// The whole patched VCALENDAR; empty when `source` cannot carry `device`
// (unreadable, another kind or UID): the caller then writes the item anew.
std::string PatchedCalendarText(const std::string& source, const SyncItem& device);

}  // namespace pim
