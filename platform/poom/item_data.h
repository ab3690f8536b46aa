// The data of one item as the object model hands it out: plain copies taken
// from the store, dates already in device local time as DATE. Collections
// keep vectors of these; item objects own one each.
#pragma once

#include <string>
#include <variant>

#include "pim/pim_store.h"
#include "platform/poom.h"

namespace daybrite::poom {

enum class FolderKind { Calendar, Tasks, Contacts };

struct AppointmentData {
    pim::Oid oid = 0;
    std::u16string subject;
    std::u16string location;
    std::u16string categories;
    DATE start = 0;
    DATE end = 0;  // all-day: 23:59:59 of the last day
    LONG durationMinutes = 0;
    bool allDay = false;
    bool recurring = false;
    bool reminderSet = false;
    LONG reminderMinutes = 0;
    LONG sensitivity = olNormal;
    LONG busyStatus = olBusy;
};

struct TaskData {
    pim::Oid oid = 0;
    std::u16string subject;
    std::u16string categories;
    DATE startDate = 0;  // NoDate when none
    DATE dueDate = 0;
    bool complete = false;
    LONG importance = olImportanceNormal;
    bool recurring = false;
    bool reminderSet = false;
    LONG sensitivity = olNormal;
};

struct ContactData {
    pim::Oid oid = 0;
    std::u16string firstName;
    std::u16string lastName;
    std::u16string fileAs;
    std::u16string spouse;
    std::u16string categories;
    DATE birthday = 0;  // NoDate when none
    DATE anniversary = 0;
};

using ItemData = std::variant<AppointmentData, TaskData, ContactData>;

// Conversions from the store's records, whose texts move into the data. An
// occurrence from QueryOccurrences converts like a single appointment (its own
// start and end).
AppointmentData ToAppointmentData(pim::Appointment&& item);
TaskData ToTaskData(pim::Task&& item);
ContactData ToContactData(pim::Contact&& item);

pim::Oid OidOf(const ItemData& item);

}  // namespace daybrite::poom
