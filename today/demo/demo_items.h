// The demo device's PIM content: a week of appointments, tasks, birthdays and
// anniversaries around one day, chosen so that the Today item shows each kind
// of line it knows (past, private, recurring, reminded, all-day, spanning,
// overdue, undated, prioritised, ages) with more lines than fit the screen.
//
// Everything is placed relative to `today`, so the demo looks the same on any
// date. Timed appointments are turned into UTC through the device time zone
// at the moment the items are made; all-day items are floating days.
#pragma once

#include <string>
#include <vector>

#include "pim/pim_store.h"

struct DemoItems {
    std::vector<std::u16string> categories;  // the device's category list
    std::vector<pim::Appointment> appointments;
    std::vector<pim::Task> tasks;
    std::vector<pim::Contact> contacts;
};

// The demo items for a device whose local date is `today` (a valid day).
DemoItems MakeDemoItems(const pim::PimDate& today);

// Adds every item of `items` to `store` in one transaction; on any failure
// nothing is kept and the result says why.
pim::PimResult AddDemoItems(pim::PimStore& store, DemoItems& items);
