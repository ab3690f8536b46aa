#include "plugin/outlook/birthday_index.h"

#include <algorithm>
#include <array>

#include "platform/kernel.h"
#include "platform/poom.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/com_ptr.h"
#include "plugin/outlook/loader_hooks.h"
#include "plugin/outlook/loader_control.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/outlook/query_walk.h"

namespace {

struct Index {
    std::array<BirthdayIndexEntry, BirthdayIndexCapacity> entries;
    int count = 0;
    bool Full() const { return count >= BirthdayIndexCapacity; }
};

// The published index, guarded by BirthdayIndexLock. A rebuild fills a
// second one aside (touched only by the rebuild, one at a time) and copies
// it in whole when it completes.
Index published;
Index building;

// Appends the date when it is a real one (not NoDate, not a year outside
// 1900..2999) and the contact's identifier reads.
void AddDate(Index& index, IContact* contact, HRESULT (IContact::*getter)(DATE*), BYTE isBirthday) {
    DATE date = 0;
    SYSTEMTIME when = {};
    if (FAILED((contact->*getter)(&date)) || !DateToSystemTime(date, &when) || !IsValidYear(&when)) return;
    LONG oid = 0;
    if (FAILED(contact->get_OID(&oid))) return;
    index.entries[index.count++] = {static_cast<DWORD>(oid), static_cast<BYTE>(when.wMonth), static_cast<BYTE>(when.wDay),
                             isBirthday, when.wYear};
}

void IndexContact(Index& index, IPOutlookItemCollection* items, INT i) {
    ComPtr<IDispatch> item;
    if (FAILED(items->Item(i, item.Out())) || !item) return;
    ComPtr<IContact> contact = item.As<IContact>(IID_IContact);
    if (!contact) return;
    AddDate(index, contact.get(), &IContact::get_Birthday, 1);
    // A birthday that fills the table leaves this contact's anniversary out.
    if (!index.Full()) AddDate(index, contact.get(), &IContact::get_Anniversary, 0);
}

bool RebuildShouldStop() { return loaderFlags.indexAbort.load() || loaderFlags.shutdownRequested.load(); }

// The scan proper, into `index`, with the connection open.
void ScanContacts(Index& index) {
    ComPtr<IPOutlookItemCollection> items;
    IFolder* folder = GetContactsFolder();
    if (!folder || FAILED(folder->get_Items(items.Out())) || !items) return;
    // Without the column view, or without a count, the index stays empty.
    ComPtr<IPOlItems2> columns = items.As<IPOlItems2>(IID_IPOlItems2);
    if (!columns) return;
    columns->SetColumns(u"Birthday, Anniversary");  // only narrows what is read
    INT count = 0;
    if (FAILED(columns->get_Count(&count))) return;
    for (INT i = 1; i <= count; ++i) {
        if (RebuildShouldStop()) break;
        IndexContact(index, columns.get(), i);
        ReachLoaderPoint(LoaderPoint::IndexItemScanned);
        if (index.Full()) break;
        PauseUnlessStopping(LoaderDelay() >> 1);
    }
}

}  // namespace

void BuildBirthdayIndex() {
    building.count = 0;
    Connect();
    ScanContacts(building);
    // A rebuild that was stopped leaves the index it found.
    if (!RebuildShouldStop()) {
        EnterCriticalSection(BirthdayIndexLock());
        std::copy_n(building.entries.begin(), building.count, published.entries.begin());
        published.count = building.count;
        LeaveCriticalSection(BirthdayIndexLock());
    }
    Disconnect();
}

int BirthdayIndexCount() { return published.count; }

const BirthdayIndexEntry* BirthdayIndexAt(int i) {
    if (i < 0 || i >= published.count) return nullptr;
    return &published.entries[i];
}
