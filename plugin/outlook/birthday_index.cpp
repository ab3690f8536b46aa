#include "plugin/outlook/birthday_index.h"

#include <array>

#include "platform/kernel.h"
#include "platform/poom.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/com_ptr.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/outlook/query_walk.h"

namespace {

// Guarded by BirthdayIndexLock.
std::array<BirthdayIndexEntry, BirthdayIndexCapacity> entries;
int entryCount = 0;

bool IndexFull() { return entryCount >= BirthdayIndexCapacity; }

// Appends the date when it is a real one (not NoDate, not a year outside
// 1900..2999) and the contact's identifier reads.
void AddDate(IContact* contact, HRESULT (IContact::*getter)(DATE*), BYTE isBirthday) {
    DATE date = 0;
    SYSTEMTIME when = {};
    if (FAILED((contact->*getter)(&date)) || !DateToSystemTime(date, &when) || !IsValidYear(&when)) return;
    LONG oid = 0;
    if (FAILED(contact->get_OID(&oid))) return;
    entries[entryCount++] = {static_cast<DWORD>(oid), static_cast<BYTE>(when.wMonth), static_cast<BYTE>(when.wDay),
                             isBirthday, when.wYear};
}

void IndexContact(IPOutlookItemCollection* items, INT i) {
    ComPtr<IDispatch> item;
    if (FAILED(items->Item(i, item.Out())) || !item) return;
    ComPtr<IContact> contact = item.As<IContact>(IID_IContact);
    if (!contact) return;
    AddDate(contact.get(), &IContact::get_Birthday, 1);
    // A birthday that fills the table leaves this contact's anniversary out.
    if (!IndexFull()) AddDate(contact.get(), &IContact::get_Anniversary, 0);
}

// The scan proper, with BirthdayIndexLock held and the connection open.
void ScanContacts() {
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
        if (loaderFlags.indexAbort.load()) break;
        IndexContact(columns.get(), i);
        if (IndexFull()) break;
        Sleep(LoaderDelay() >> 1);
    }
}

}  // namespace

void BuildBirthdayIndex() {
    EnterCriticalSection(BirthdayIndexLock());
    loaderFlags.indexBusy = true;
    entryCount = 0;
    Connect();
    ScanContacts();
    LeaveCriticalSection(BirthdayIndexLock());
    loaderFlags.indexBusy = false;
    SetEvent(IndexDoneEvent());
    SetEvent(LoadWakeEvent());
    Disconnect();
}

int BirthdayIndexCount() { return entryCount; }

const BirthdayIndexEntry* BirthdayIndexAt(int i) {
    if (i < 0 || i >= entryCount) return nullptr;
    return &entries[i];
}
