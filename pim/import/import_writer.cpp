/*
 * Receives the items read from import files and writes them to the store. Each appointment, task
 * and contact is checked against the earlier revisions of its UID and stored at once, and added or
 * updated counts are kept in the summary. Occurrence overrides are grouped by UID and held until
 * Finish, which attaches them to their series and then deletes the items whose UIDs are in
 * cancelled_. Every thousandth store call reports progress through the meter.
 */
#include "pim/import/import_writer.h"

#include <algorithm>

#include "pim/import/line_reader.h"

namespace pim {
namespace {

constexpr std::size_t kProgressEvery = 1000;

// Overloads chosen by item type, so the Store and Admit templates reach the matching store call.
PimResult Add(PimStore& store, Appointment& a) { return store.AddAppointment(a); }
PimResult Add(PimStore& store, Task& t) { return store.AddTask(t); }
PimResult Add(PimStore& store, Contact& c) { return store.AddContact(c); }
PimResult Update(PimStore& store, const Appointment& a) { return store.UpdateAppointment(a); }
PimResult Update(PimStore& store, const Task& t) { return store.UpdateTask(t); }
PimResult Update(PimStore& store, const Contact& c) { return store.UpdateContact(c); }
PimKind KindOf(const Appointment&) { return PimKind::Appointment; }
PimKind KindOf(const Task&) { return PimKind::Task; }
PimKind KindOf(const Contact&) { return PimKind::Contact; }

}  // namespace

// Replaces any override with the same encoded occurrence. A cancelled occurrence instead becomes
// an EXDATE, added only once.
void AttachOverride(Appointment& series, PendingOverride& pending) {
    PimTicks id = EncodeLike(series, pending.recurrenceId);
    std::erase_if(series.overrides, [&](const OccurrenceOverride& o) { return o.recurrenceId == id; });
    if (pending.cancelled) {
        if (std::find(series.exdates.begin(), series.exdates.end(), id) == series.exdates.end())
            series.exdates.push_back(id);
        return;
    }
    pending.item.recurrenceId = id;
    series.overrides.push_back(pending.item);
}

// Bytes of the files already finished, plus what the current reader has consumed so far.
std::uint64_t ImportMeter::BytesRead() const { return bytesBefore + (current ? current->bytesRead() : 0); }

void ImportWriter::OnAppointment(Sourced<Appointment>&& a) {
    Admit(a, PimKind::Appointment, summary_.appointmentsAdded, summary_.appointmentsUpdated);
}
void ImportWriter::OnTask(Sourced<Task>&& t) { Admit(t, PimKind::Task, summary_.tasksAdded, summary_.tasksUpdated); }
void ImportWriter::OnContact(Sourced<Contact>&& c) {
    Admit(c, PimKind::Contact, summary_.contactsAdded, summary_.contactsUpdated);
}

void ImportWriter::OnOverride(PendingOverride&& o) {
    std::string uid = o.uid;
    overrides_[uid].push_back(std::move(o));
}

template <typename T>
void ImportWriter::Admit(Sourced<T>& read, PimKind kind, int& added, int& updated) {
    // A losing revision, or a writer that is no longer writing, stores nothing.
    UidVerdict verdict = revisions_.Admit(kind, read.item.uid, read.revision, read.pos, *this);
    if (verdict == UidVerdict::Skip || !Writing()) return;
    // A winner replacing an item of this import is still one item added or updated.
    Store(read.item, read.pos, verdict == UidVerdict::StoreNew, added, updated);
}

template <typename T>
bool ImportWriter::Store(T& item, const SourcePos& pos, bool counted, int& added, int& updated) {
    // The categories are registered before the item. If that fails, the item is not stored.
    if (!item.categories.empty() && !Check(store_.AddCategories(item.categories), pos)) return false;
    std::optional<Oid> existing = item.oid ? std::optional<Oid>(item.oid) : std::nullopt;
    // A UID already in the store turns the add into an update. This is how a later winner
    // overwrites the loser stored earlier in this import.
    if (!existing && !item.uid.empty()) existing = store_.FindByUid(KindOf(item), item.uid);
    if (existing) item.oid = *existing;
    if (!Check(existing ? Update(store_, item) : Add(store_, item), pos)) return false;
    // A replacing winner passes counted=false, so one UID adds or updates one item in the summary.
    if (counted) ++(existing ? updated : added);
    if (++stored_ % kProgressEvery == 0) Report();
    return true;
}

// A failed store call is recorded as an error at the item's file and line.
bool ImportWriter::Check(const PimResult& result, const SourcePos& pos) {
    if (result.ok()) return true;
    errors_.push_back({pos.file, pos.line, result.message});
    return false;
}

void ImportWriter::Report() {
    if (meter_.report && *meter_.report) (*meter_.report)(meter_.BytesRead(), meter_.bytesTotal);
}

// Hands each RECURRENCE-ID item to its series, stored by now (by this
// import or before it); without a recurring series it stands alone.
bool ImportWriter::AttachToSeries(const std::string& uid, std::vector<PendingOverride>& pending) {
    std::optional<Appointment> series;
    // The series is looked up in the store at Finish time, so a series stored earlier in this
    // import is found.
    if (auto oid = store_.FindByUid(PimKind::Appointment, uid)) series = store_.GetAppointment(*oid);
    if (!series || !series->IsRecurring()) {
        for (auto& alone : pending)
            if (!StoreAlone(alone)) return false;
        return true;
    }
    for (auto& replacement : pending) AttachOverride(*series, replacement);
    // A series already stored by this import was counted then, so only a series that predates the
    // import counts as updated.
    bool counted = !revisions_.Seen(PimKind::Appointment, uid);
    return Store(*series, pending.front().pos, counted, summary_.appointmentsAdded, summary_.appointmentsUpdated);
}

bool ImportWriter::StoreAlone(PendingOverride& pending) {
    // A cancelled occurrence with no recurring series has nothing to remove and is dropped.
    if (pending.cancelled) return true;
    Appointment single;
    single.subject = pending.item.subject;
    single.location = pending.item.location;
    single.start = pending.item.start;
    single.end = pending.item.end;
    single.allDay = pending.item.allDay;
    single.reminderSet = pending.item.reminderSet;
    single.reminderMinutes = pending.item.reminderMinutes;
    single.sensitivity = pending.item.sensitivity;
    single.categories = pending.item.categories;
    single.busyStatus = pending.item.busyStatus;
    // The copy carries no UID, so each standalone occurrence is added as a new appointment.
    return Store(single, pending.pos, true, summary_.appointmentsAdded, summary_.appointmentsUpdated);
}

bool ImportWriter::Remove(const Sourced<std::string>& cancelled) {
    auto oid = store_.FindByUid(PimKind::Appointment, cancelled.item);
    // A cancelled UID that is not in the store is no error.
    if (!oid) return true;
    if (!Check(store_.DeleteAppointment(*oid), cancelled.pos)) return false;
    ++summary_.removed;
    return true;
}

bool ImportWriter::Finish() {
    if (!Writing()) return false;
    // Overrides are attached before removals. The first failure stops Finish.
    for (auto& [uid, pending] : overrides_)
        if (!AttachToSeries(uid, pending)) return false;
    for (const auto& cancelled : cancelled_)
        if (!Remove(cancelled)) return false;
    Report();
    return Writing();
}

}  // namespace pim
