/*
 * Loads the contact store from the BirthdayIndex. Each entry whose date falls in the request's
 * range is fetched by its oid and filled into a record, using the entry's own month, day and year.
 * The index is read under BirthdayIndexLock throughout.
 */
#include "plugin/outlook/birthday_query.h"

#include <new>

#include "platform/kernel.h"
#include "platform/poom.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/birthday_index.h"
#include "plugin/outlook/com_ptr.h"
#include "plugin/outlook/loader_control.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/outlook/query_walk.h"
#include "plugin/outlook/record_fill.h"

namespace {

// Only year, month and day are set; every other field stays zero.
SYSTEMTIME DateOf(const BirthdayIndexEntry& entry) {
    SYSTEMTIME date = {};
    date.wYear = entry.year;
    date.wMonth = entry.month;
    date.wDay = entry.day;
    return date;
}

bool InRange(const SYSTEMTIME& date, const LoadRequest& request) {
    // Both the SYSTEMTIME and the FILETIME form of each range end are passed on.
    if (IsAnniversaryInRange(&date, &request.rangeStart, &request.rangeStartFt, &request.rangeEnd,
                             &request.rangeEndFt))
        return true;
    // In a common year a leap-day date is shown on 28 February; the day test
    // of the agenda decides, so the entry is loaded whatever the range.
    return !IsLeapYear(request.rangeStart.wYear) && date.wMonth == 2 && date.wDay == 29;
}

// The occasion is chosen from isBirthday. The record is filled with the index date, not a date
// read from the contact.
void LoadEntry(IPOutlookApp* application, const BirthdayIndexEntry& entry, const SYSTEMTIME& date) {
    ComPtr<IDispatch> item;
    if (FAILED(application->GetItemFromOid(static_cast<LONG>(entry.oid), item.Out())) || !item) return;
    ComPtr<IContact> contact = item.As<IContact>(IID_IContact);
    if (!contact) return;
    auto* record = new (std::nothrow) ContactRecord;
    if (!record) return;
    const LONG occasion = entry.isBirthday ? OccasionBirthday : OccasionAnniversary;
    // A record that fails to fill is still owned here and deleted.
    if (!FillContact(record, contact.get(), occasion, &date)) {
        delete record;
        return;
    }
    AppendContact(record);
}

}  // namespace

// The contact entries are cleared first, so a missing application leaves the store empty.
void QueryBirthdays(const LoadRequest& request) {
    ClearStores(LoadBirthdays);
    IPOutlookApp* application = GetApplication();
    if (!application) return;
    // The lock is held across the whole walk, object-model calls and pauses included, so a rebuild
    // cannot publish in mid-walk.
    EnterCriticalSection(BirthdayIndexLock());
    // The walk ends at the last index entry or when the contact store is full.
    for (int i = 0; i < BirthdayIndexCount() && ContactCount() < ContactCapacity; ++i) {
        // Never null, since i is below the count.
        const BirthdayIndexEntry& entry = *BirthdayIndexAt(i);
        const SYSTEMTIME date = DateOf(entry);
        // The stop test runs for every entry, in range or not.
        if (LoadShouldStop()) break;
        if (!InRange(date, request)) continue;
        LoadEntry(application, entry, date);
        // Paused only after an item was fetched: entries out of range cost
        // the object model nothing.
        PauseUnlessStopping(LoaderDelay() >> 1);
    }
    LeaveCriticalSection(BirthdayIndexLock());
}
