// iCalendar text of stored items: VEVENTs (with their overrides as
// RECURRENCE-ID components) and VTODOs, in one VCALENDAR with a VTIMEZONE
// for every zone a time is written in. What the readers of pim/import read
// back gives the same items (busy statuses other than free and busy, and a
// reminder time without a reminder, have no form there and are not written).
//
// Timed appointments keep their zone: a named zone as TZID with its
// VTIMEZONE, UTC as Z times, the device zone as floating local times.
// Exceptions, extra dates and recurrence ids are written in UTC (timed) or
// as dates (all-day), which every reader places exactly.
#pragma once

#include <string>
#include <vector>

#include "pim/pim_store.h"

namespace pim {

// Items to write; each must carry its UID (see FallbackUid).
struct CalendarItems {
    std::vector<Appointment> appointments;
    std::vector<Task> tasks;
};
// A whole VCALENDAR, CRLF lines; empty only when libical fails.
std::string CalendarText(const CalendarItems& items);

// `calendar` (libical's text) with the VTIMEZONE block of the zone `zone`
// defines, when it is a VTIMEZONE text, put back as that text: a zone known
// only by its block then reads back as the very zone the item keeps.
std::string WithZoneAsKept(std::string calendar, const std::string& zone);

// The UID given to an item made on the device (which has none): the same
// for the same item of the same store, so a write repeated after a crash
// names the same file.
std::string FallbackUid(Oid oid, const std::string& storeTag);

}  // namespace pim
