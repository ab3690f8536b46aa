/*
 * Turns a checked hand-off record into a result for the companion. CarryOut sends the two new-item
 * actions to NewTask and NewAppointment and every other action to OpenItem. Opening looks the item
 * up by oid and returns its card as Shown, or a NotFound sentence with the id in hex. A new item
 * first looks for an existing item of that kind with the given UID, so a repeated run shows the
 * earlier item instead of adding a second. Otherwise it builds the item from the record's dates
 * and adds it, returning Created with the new oid, or Failed with the store's message.
 */
#include "companion/carry_out.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "companion/item_card.h"

namespace {

std::string Hex(pim::Oid oid) {
    char text[16];
    // Zero-padded to eight hex digits, so oid 255 prints as 0x000000FF.
    std::snprintf(text, sizeof text, "0x%08X", oid);
    return text;
}

CarryOutResult NotFound(const char* kind, pim::Oid oid) {
    return {CarryOutStatus::NotFound, std::string("there is no ") + kind + " with id " + Hex(oid) + "\n", 0};
}

pim::PimDate DayOf(const SYSTEMTIME& time) { return pim::PimDate{time.wYear, time.wMonth, time.wDay}; }

// The record's times are the device's local wall clock.
pim::PimTicks LocalTicks(const SYSTEMTIME& time) {
    // The day's midnight plus hours and minutes; seconds and milliseconds are dropped, so 09:30:45
    // gives the same ticks as 09:30.
    return pim::DateToTicks(DayOf(time)) + time.wHour * pim::kTicksPerHour + time.wMinute * pim::kTicksPerMinute;
}

CarryOutResult OpenItem(const HandoffRecord& record, pim::PimStore& store) {
    const pim::Oid oid = record.itemOid;
    switch (record.action) {
    case kOpenTask:
        if (auto task = store.GetTask(oid)) return {CarryOutStatus::Shown, TaskCard(*task), 0};
        return NotFound("task", oid);
    case kOpenAppointment:
        if (auto item = store.GetAppointment(oid)) return {CarryOutStatus::Shown, AppointmentCard(*item), 0};
        return NotFound("appointment", oid);
    // Any action other than the two open cases is looked up as a contact.
    default:
        if (auto contact = store.GetContact(oid)) return {CarryOutStatus::Shown, ContactCard(*contact), 0};
        return NotFound("contact", oid);
    }
}

CarryOutResult Refused(const pim::PimResult& result) {
    return {CarryOutStatus::Failed, "the item could not be added: " + result.message + "\n", 0};
}

CarryOutResult Saved(std::string card, pim::Oid oid) {
    return {CarryOutStatus::Created, std::move(card) + "Saved as " + Hex(oid) + "\n", oid};
}

// The item a killed run made before it could delete its claim.
std::optional<pim::Oid> AlreadyMade(pim::PimStore& store, pim::PimKind kind, const std::string& uid) {
    // An empty UID never matches, so a run without a claim identity always adds a new item.
    if (uid.empty()) return std::nullopt;
    return store.FindByUid(kind, uid);
}

CarryOutResult NewTask(const HandoffRecord& record, pim::PimStore& store, const std::string& uid) {
    // If the found oid no longer reads back as a task, the code goes on and adds a new one.
    if (auto made = AlreadyMade(store, pim::PimKind::Task, uid)) {
        if (auto task = store.GetTask(*made)) return Saved(TaskCard(*task), *made);
    }
    pim::Task task;
    task.uid = uid;
    task.subject = kNewTaskSubject;
    // Start and due are both the record's day; its time of day is not used.
    task.startDate = DayOf(record.date);
    task.dueDate = DayOf(record.date);
    // Start and due hold the same day, so checking one covers both.
    if (!pim::IsValidDate(task.dueDate)) return {CarryOutStatus::Failed, "the record's day is not a valid date\n", 0};
    if (pim::PimResult added = store.AddTask(task); !added) return Refused(added);
    return Saved(TaskCard(task), task.oid);
}

CarryOutResult NewAppointment(const HandoffRecord& record, pim::PimStore& store, const std::string& uid) {
    if (auto made = AlreadyMade(store, pim::PimKind::Appointment, uid)) {
        if (auto item = store.GetAppointment(*made)) return Saved(AppointmentCard(*item), *made);
    }
    // Both days are checked before LocalTicks, whose result is only meaningful for a real calendar
    // day.
    if (!pim::IsValidDate(DayOf(record.date)) || !pim::IsValidDate(DayOf(record.endDate))) {
        return {CarryOutStatus::Failed, "the record's start or end is not a valid date\n", 0};
    }
    pim::Appointment item;
    item.uid = uid;
    item.subject = kNewAppointmentSubject;
    // Record times are local wall clock; they are turned into ticks, then shifted to UTC for
    // storage.
    item.start = pim::LocalToUtc(LocalTicks(record.date));
    item.end = pim::LocalToUtc(LocalTicks(record.endDate));
    item.timeZone = pim::EffectiveZone("");  // the device's zone, so other calendars place it right
    if (pim::PimResult added = store.AddAppointment(item); !added) return Refused(added);
    return Saved(AppointmentCard(item), item.oid);
}

}  // namespace

CarryOutResult CarryOut(const HandoffRecord& record, pim::PimStore& store, const std::string& uid) {
    switch (record.action) {
    case kNewTask: return NewTask(record, store, uid);
    // The uid only reaches the new-item paths; OpenItem finds its item by oid alone.
    case kNewAppointment: return NewAppointment(record, store, uid);
    default: return OpenItem(record, store);
    }
}
