// The AgendaStore: three fixed-capacity arrays of loaded records with their
// counts and a total.
//
// A load fills it on a loader thread while holding StoreLock (see
// loader_threads.h); the window thread reads it, sorts the tasks and builds
// the agenda while holding the same lock. The store owns its records: a
// query hands a record over with Append*, and only ClearStores deletes it.
// An append past the capacity is refused and the record deleted, so a slot
// at or past the count is always null.
#pragma once

#include "platform/types.h"
#include "plugin/outlook/item_records.h"

// Bits of a load or keep mask.
enum LoadMask : int {
    LoadAppointments = 1,
    LoadBirthdays = 2,
    LoadTasks = 4,
    LoadAll = -1,
};

constexpr int AppointmentCapacity = 192;
constexpr int ContactCapacity = 256;
constexpr int TaskCapacity = 192;

// Reading (callers hold StoreLock). Null when i < 0, i >= the capacity or
// i >= the count.
AppointmentRecord* AppointmentAt(int i);
TaskRecord* TaskAt(int i);
ContactRecord* ContactAt(int i);
int AppointmentCount();
int TaskCount();
int ContactCount();
int TotalItemCount();

// Filling (a load, under StoreLock). Takes ownership; returns FALSE and
// deletes the record when the store is full or the record is null.
BOOL AppendAppointment(AppointmentRecord* record);
BOOL AppendTask(TaskRecord* record);
BOOL AppendContact(ContactRecord* record);

// Deletes the records of each store whose bit is in `mask` (LoadAll: every
// store), in the order tasks, appointments, contact entries.
void ClearStores(int mask);

// Orders the task store by importance, high first, then by subject without
// regard to case. Window thread, under StoreLock, before the agenda is built.
void SortTaskStore();
