// Adding items to a test's PIM store in one line each. Each call expects the
// store to accept the item and returns its OID.
#pragma once

#include <string>

#include "pim/pim_store.h"

namespace test_pim {

// start and end in UTC ticks.
pim::Oid AddTimedAppointment(pim::PimStore& store, const std::u16string& subject, pim::PimTicks start,
                             pim::PimTicks end, const std::string& rrule = {});
pim::Oid AddAllDayAppointment(pim::PimStore& store, const std::u16string& subject, int year, int month, int day,
                              int days = 1);
pim::Oid AddTask(pim::PimStore& store, const std::u16string& subject, pim::PimDate start, pim::PimDate due,
                 bool complete = false);
pim::Oid AddContact(pim::PimStore& store, const std::u16string& first, const std::u16string& last,
                    pim::PimDate birthday, pim::PimDate anniversary = {});

}  // namespace test_pim
