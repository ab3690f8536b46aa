/*
 * Each helper builds one item, fills the given fields, and adds it to the store. A refused add
 * records a non-fatal failure with the store's message, and the helper still returns. The returned
 * OID is whatever oid the item holds after the add call.
 */
#include "support/pim_items.h"

#include <gtest/gtest.h>

#include "pim/pim_time.h"

namespace test_pim {

pim::Oid AddTimedAppointment(pim::PimStore& store, const std::u16string& subject, pim::PimTicks start,
                             pim::PimTicks end, const std::string& rrule) {
    pim::Appointment item;
    item.subject = subject;
    item.start = start;
    item.end = end;
    item.rrule = rrule;
    const pim::PimResult result = store.AddAppointment(item);
    EXPECT_TRUE(result) << result.message;
    return item.oid;
}

pim::Oid AddAllDayAppointment(pim::PimStore& store, const std::u16string& subject, int year, int month, int day,
                              int days) {
    pim::Appointment item;
    item.subject = subject;
    item.allDay = true;
    // The date goes through DateToTicks with no LocalToUtc, unlike the UTC ticks that
    // AddTimedAppointment takes.
    item.start = pim::DateToTicks({year, month, day});
    // For example, days = 1 ends at the next midnight and days = 3 ends three midnights later.
    item.end = item.start + days * pim::kTicksPerDay;
    const pim::PimResult result = store.AddAppointment(item);
    EXPECT_TRUE(result) << result.message;
    return item.oid;
}

pim::Oid AddTask(pim::PimStore& store, const std::u16string& subject, pim::PimDate start, pim::PimDate due,
                 bool complete) {
    pim::Task item;
    item.subject = subject;
    item.startDate = start;
    item.dueDate = due;
    item.complete = complete;
    const pim::PimResult result = store.AddTask(item);
    EXPECT_TRUE(result) << result.message;
    return item.oid;
}

pim::Oid AddContact(pim::PimStore& store, const std::u16string& first, const std::u16string& last,
                    pim::PimDate birthday, pim::PimDate anniversary) {
    pim::Contact item;
    item.firstName = first;
    item.lastName = last;
    item.birthday = birthday;
    item.anniversary = anniversary;
    const pim::PimResult result = store.AddContact(item);
    EXPECT_TRUE(result) << result.message;
    return item.oid;
}

}  // namespace test_pim
