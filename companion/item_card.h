// What the companion shows of an item: a title line and one "Label: value"
// line per field a user looks for, times in the device's local time.
#pragma once

#include <string>

#include "pim/pim_store.h"

std::string AppointmentCard(const pim::Appointment& item);
std::string TaskCard(const pim::Task& item);
std::string ContactCard(const pim::Contact& item);
