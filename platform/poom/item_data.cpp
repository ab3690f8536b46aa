// Store records -> item data. Timed appointments are stored in UTC and shown
// in the device zone; all-day ones are floating days and need no zone.
#include "poom/item_data.h"

#include <utility>

#include "poom/variant_time.h"

namespace daybrite::poom {
namespace {

std::u16string FileAsOf(const pim::Contact& item) {
    if (!item.fileAs.empty()) return item.fileAs;
    if (item.lastName.empty()) return item.firstName;
    if (item.firstName.empty()) return item.lastName;
    return item.lastName + u", " + item.firstName;
}

}  // namespace

AppointmentData ToAppointmentData(pim::Appointment&& item) {
    AppointmentData data;
    data.oid = item.oid;
    data.subject = std::move(item.subject);
    data.location = std::move(item.location);
    data.categories = std::move(item.categories);
    data.allDay = item.allDay;
    if (item.allDay) {
        data.start = DateFromFloatingTicks(item.start);
        // The stored end is the midnight after the last day; showing that
        // midnight would put the item on one day too many.
        pim::PimTicks lastDayEnd = item.end > item.start ? item.end : item.start + pim::kTicksPerDay;
        data.end = DateFromFloatingTicks(lastDayEnd - pim::kTicksPerSecond);
    } else {
        data.start = DateFromFloatingTicks(pim::UtcToLocal(item.start));
        data.end = DateFromFloatingTicks(pim::UtcToLocal(item.end));
    }
    data.durationMinutes = static_cast<LONG>((item.end - item.start) / pim::kTicksPerMinute);
    data.recurring = item.IsRecurring();
    data.reminderSet = item.reminderSet;
    data.reminderMinutes = item.reminderMinutes;
    data.sensitivity = item.sensitivity;
    data.busyStatus = item.busyStatus;
    return data;
}

TaskData ToTaskData(pim::Task&& item) {
    TaskData data;
    data.oid = item.oid;
    data.subject = std::move(item.subject);
    data.categories = std::move(item.categories);
    data.startDate = DateFromPimDate(item.startDate);
    data.dueDate = DateFromPimDate(item.dueDate);
    data.complete = item.complete;
    data.importance = item.importance;
    data.recurring = item.isRecurring;
    data.reminderSet = item.reminderSet;
    data.sensitivity = item.sensitivity;
    return data;
}

ContactData ToContactData(pim::Contact&& item) {
    ContactData data;
    data.oid = item.oid;
    data.fileAs = FileAsOf(item);
    data.firstName = std::move(item.firstName);
    data.lastName = std::move(item.lastName);
    data.spouse = std::move(item.spouse);
    data.categories = std::move(item.categories);
    data.birthday = DateFromPimDate(item.birthday);
    data.anniversary = DateFromPimDate(item.anniversary);
    return data;
}

pim::Oid OidOf(const ItemData& item) {
    return std::visit([](const auto& data) { return data.oid; }, item);
}

}  // namespace daybrite::poom
