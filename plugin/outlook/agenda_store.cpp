/*
 * Holds the loaded records in three fixed-capacity stores and keeps total equal to the sum of
 * their counts. Each append adds one and each clear subtracts what it removed.
 */
#include "plugin/outlook/agenda_store.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/kernel.h"

namespace {

// Records sit in slots 0..count-1, and every slot from count upward is empty.
template <typename Record, int Capacity>
struct Store {
    std::array<std::unique_ptr<Record>, Capacity> slots;
    int count = 0;

    Record* At(int i) const {
        if (i < 0 || i >= Capacity || i >= count) return nullptr;
        return slots[i].get();
    }
    bool Append(Record* record) {
        // Ownership is taken before the checks, so a refused record is deleted when owned goes out
        // of scope.
        std::unique_ptr<Record> owned(record);
        if (!owned || count >= Capacity) return false;
        slots[count++] = std::move(owned);
        return true;
    }
    // Returns the number removed so ClearStores can lower the total by the same amount.
    int Clear() {
        int removed = count;
        for (int i = 0; i < std::min(count, Capacity); ++i) slots[i].reset();
        count = 0;
        return removed;
    }
};

struct AgendaStoreData {
    Store<AppointmentRecord, AppointmentCapacity> appointments;
    Store<ContactRecord, ContactCapacity> contacts;
    Store<TaskRecord, TaskCapacity> tasks;
    int total = 0;
};

AgendaStoreData store;

}  // namespace

AppointmentRecord* AppointmentAt(int i) { return store.appointments.At(i); }
TaskRecord* TaskAt(int i) { return store.tasks.At(i); }
ContactRecord* ContactAt(int i) { return store.contacts.At(i); }
int AppointmentCount() { return store.appointments.count; }
int TaskCount() { return store.tasks.count; }
int ContactCount() { return store.contacts.count; }
int TotalItemCount() { return store.total; }

// The total grows only when the append is accepted.
BOOL AppendAppointment(AppointmentRecord* record) {
    if (!store.appointments.Append(record)) return FALSE;
    ++store.total;
    return TRUE;
}

BOOL AppendTask(TaskRecord* record) {
    if (!store.tasks.Append(record)) return FALSE;
    ++store.total;
    return TRUE;
}

BOOL AppendContact(ContactRecord* record) {
    if (!store.contacts.Append(record)) return FALSE;
    ++store.total;
    return TRUE;
}

// Each store is cleared only when its bit is set. LoadAll has every bit set, so it clears all
// three.
void ClearStores(int mask) {
    if (mask & LoadTasks) store.total -= store.tasks.Clear();
    if (mask & LoadAppointments) store.total -= store.appointments.Clear();
    if (mask & LoadBirthdays) store.total -= store.contacts.Clear();
}

void SortTaskStore() {
    auto& slots = store.tasks.slots;
    // Unstable on purpose: equal tasks have no order the user could rely on.
    std::sort(slots.begin(), slots.begin() + store.tasks.count,
              [](const std::unique_ptr<TaskRecord>& a, const std::unique_ptr<TaskRecord>& b) {
                  if (!a || !b) return false;
                  // Higher importance comes first. Equal importances are ordered by subject in
                  // ascending order, ignoring case, so "apple" sorts before "Banana".
                  if (a->importance != b->importance) return a->importance > b->importance;
                  return _wcsicmp(a->subject, b->subject) < 0;
              });
}
