/*
 * Exports the whole calendar, or all contacts, of a store to one file. Each export reads its items
 * and the store tag inside one transaction. It gives each item with no UID one from FallbackUid,
 * built from the item's OID and that tag. It leaves the transaction before building the text, then
 * writes the file atomically.
 */
#include "pim/exporter.h"

#include "pim/sync/atomic_file.h"
#include "pim/store/ical_side.h"
#include "pim/sync/ics_writer.h"
#include "pim/sync/sync_state.h"
#include "pim/sync/vcard_writer.h"

namespace pim {
namespace {

PimResult ReadFailure(const char* what) { return {PimStatus::Failed, std::string("cannot read the ") + what}; }

template <typename Item>
void GiveUids(std::vector<Item>& items, const std::string& tag) {
    for (auto& item : items)
        if (item.uid.empty()) item.uid = FallbackUid(item.oid, tag);
}

PimResult Write(const std::string& path, const std::string& text) {
    if (auto error = WriteFileAtomically(path, text)) return {PimStatus::Failed, *error};
    return PimResult::Ok();
}

}  // namespace

namespace ical {

PimResult ExportCalendar(PimStore& store, const std::string& path, int* count) {
    CalendarItems items;
    {
        // Scoped to this block so the transaction ends before the text is built and written.
        Transaction snapshot = store.BeginTransaction();  // one consistent reading
        auto appointments = store.ListAppointments();
        auto tasks = store.ListTasks();
        auto tag = SyncState(store.connection()).StoreTag();
        // Any failed read ends the export before a file is touched.
        if (!appointments || !tasks || !tag) return ReadFailure("calendar");
        items.appointments = std::move(*appointments);
        items.tasks = std::move(*tasks);
        GiveUids(items.appointments, *tag);
        GiveUids(items.tasks, *tag);
    }
    std::string text = CalendarText(items);
    if (text.empty()) return {PimStatus::Failed, "cannot write the calendar as iCalendar"};
    // count is set before the write, so it holds the item count even when the write then fails.
    if (count) *count = static_cast<int>(items.appointments.size() + items.tasks.size());
    return Write(path, text);
}

PimResult ExportContacts(PimStore& store, const std::string& path, int* count) {
    std::vector<Contact> contacts;
    {
        Transaction snapshot = store.BeginTransaction();
        auto listed = store.ListContacts();
        auto tag = SyncState(store.connection()).StoreTag();
        if (!listed || !tag) return ReadFailure("contacts");
        contacts = std::move(*listed);
        GiveUids(contacts, *tag);
    }
    std::string text;
    // With no contacts the text stays empty, and an empty file is written.
    for (const auto& contact : contacts) text += VcardText(contact);
    if (count) *count = static_cast<int>(contacts.size());
    return Write(path, text);
}

}  // namespace ical
}  // namespace pim
