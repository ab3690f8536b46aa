// The Pocket Outlook object model: COM-style access to the PIM store's
// calendar, tasks and contacts.
//
// Objects are reference counted: every pointer handed out (CoCreateInstance,
// QueryInterface, GetDefaultFolder, get_Items, Restrict, Item, GetItemFromOid)
// carries one reference the caller releases. AddRef/Release return the new
// count, so tests can watch it return to zero; PoomLiveObjectCount() counts
// every object not yet destroyed in the process.
//
// An item collection is a view: a folder, a restriction, a sort order and
// the IncludeRecurrences switch. It reads the store the first time its count
// or an item is asked for and keeps that snapshot; Sort reorders it in place,
// Restrict makes a new view (this view's restriction and the new one) that
// reads the store afresh. Items own copies of their data, so they stay valid
// after the store changes or the collection is released.
//
// Restrictions are the object model's query text:
//     [Start] <= "12/7/2002 11:59 PM" and [End] >= "12/1/2002 12:00 AM"
// bracketed property names; comparisons < <= > >= = <>; and, or, not;
// parentheses; quoted dates in the device locale's short-date picture (two-
// or four-digit year) with an optional time in its time format; quoted
// texts; integers; TRUE/FALSE. Keywords are case-insensitive. A text that
// does not parse, or names a property its folder does not have, fails with
// E_INVALIDARG and no collection.
//
// With IncludeRecurrences on, a calendar view whose restriction bounds
// [Start] from above and [End] from below (as a date range does) lists each
// recurring series as its occurrences in that window, each with its own Start
// and End, all sharing the series' OID. Otherwise (switch off, no
// restriction, or a window open on one side) a series is one item at its
// first occurrence.
//
// BSTR arguments are read up to their terminator, so a literal u"..." may be
// passed where a BSTR is taken. BSTRs returned are the caller's to free with
// SysFreeString.
//
// Dates cross as DATE: days since 1899-12-30 00:00 in device local time,
// with the time of day as the fraction. A missing task or contact date is
// NoDate, 1 January 4501.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// ---- COM basics ------------------------------------------------------------
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }

// The object model's class and the interfaces the plug-in asks for by id.
inline constexpr CLSID CLSID_Application = {0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IPOutlookApp = {0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IPOlItems2 = {0x6E3DBE90, 0x5411, 0x11D3, {0x8F, 0x39, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// Ids of our own for the remaining interfaces.
inline constexpr IID IID_IUnknown = {0xDB000000, 0x0001, 0x4000, {0x80, 0x00, 0x44, 0x42, 0x52, 0x54, 0x00, 0x01}};
inline constexpr IID IID_IDispatch = {0xDB000000, 0x0002, 0x4000, {0x80, 0x00, 0x44, 0x42, 0x52, 0x54, 0x00, 0x02}};
inline constexpr IID IID_IFolder = {0xDB000000, 0x0003, 0x4000, {0x80, 0x00, 0x44, 0x42, 0x52, 0x54, 0x00, 0x03}};
inline constexpr IID IID_IPOutlookItemCollection = {0xDB000000, 0x0004, 0x4000, {0x80, 0x00, 0x44, 0x42, 0x52, 0x54, 0x00, 0x04}};
inline constexpr IID IID_IAppointment = {0xDB000000, 0x0005, 0x4000, {0x80, 0x00, 0x44, 0x42, 0x52, 0x54, 0x00, 0x05}};
inline constexpr IID IID_ITask = {0xDB000000, 0x0006, 0x4000, {0x80, 0x00, 0x44, 0x42, 0x52, 0x54, 0x00, 0x06}};
inline constexpr IID IID_IContact = {0xDB000000, 0x0007, 0x4000, {0x80, 0x00, 0x44, 0x42, 0x52, 0x54, 0x00, 0x07}};

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
// The application was used before Logon (or after Logoff).
constexpr HRESULT E_POOM_NOTLOGGEDON = static_cast<HRESULT>(0x80040201u);
// An OID that names no item of the store (deleted, or never existed).
constexpr HRESULT E_POOM_NOSUCHITEM = static_cast<HRESULT>(0x80040202u);

// Per-thread initialisation count. S_OK on the first call of a thread,
// S_FALSE on later ones; CoUninitialize undoes one call.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();
// Only CLSID_Application is known (REGDB_E_CLASSNOTREG otherwise); an outer
// object gives CLASS_E_NOAGGREGATION. Needs CoInitializeEx on the calling
// thread (CO_E_NOTINITIALIZED).
struct IUnknown;
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID iid, LPVOID* object);

// Objects of the model alive in this process (for leak checks in tests).
LONG PoomLiveObjectCount();

// ---- Automation types --------------------------------------------------------
using OLECHAR = WCHAR;
using BSTR = OLECHAR*;
using VARIANT_BOOL = SHORT;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
using DATE = double;

// A BSTR is a length-prefixed, terminated UTF-16 text. SysAllocString returns
// NULL for a NULL text or when memory runs out. SysFreeString(NULL) does
// nothing; SysStringLen(NULL) is 0.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);  // text may be NULL: zero-filled
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

struct UDATE {
    SYSTEMTIME st;
    USHORT wDayOfYear;  // 1..366
};
// DATE <-> calendar fields. The DATE range is years 100..9999; anything
// outside gives E_INVALIDARG (VarUdateFromDate) or FALSE. Times are rounded
// to the nearest millisecond. wDayOfWeek is filled on output, ignored on input.
HRESULT VarUdateFromDate(DATE date, ULONG flags, UDATE* out);
HRESULT VarDateFromUdate(const UDATE* in, ULONG flags, DATE* out);
INT SystemTimeToVariantTime(const SYSTEMTIME* in, DATE* out);
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* out);

// ---- Constants of the model ----------------------------------------------------
enum OlDefaultFolders {
    olFolderCalendar = 9,
    olFolderContacts = 10,
    olFolderTasks = 13,
};
enum OlItemType {
    olAppointmentItem = 1,
    olContactItem = 2,
    olTaskItem = 3,
};
enum OlSensitivity {
    olNormal = 0,
    olPersonal = 1,
    olPrivate = 2,
    olConfidential = 3,
};
enum OlImportance {
    olImportanceLow = 0,
    olImportanceNormal = 1,
    olImportanceHigh = 2,
};
enum OlBusyStatus {
    olFree = 0,
    olTentative = 1,
    olBusy = 2,
    olOutOfOffice = 3,
};

// ---- Interfaces ------------------------------------------------------------------
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// Automation base of every object of the model; items are handed out as
// IDispatch and queried for their kind's interface.
struct IDispatch : IUnknown {
protected:
    ~IDispatch() = default;
};

struct IFolder;
struct IPOutlookItemCollection;

struct IPOutlookApp : IDispatch {
    // Opens the store in the device root (creating it when missing). A second
    // Logon while logged on is S_OK. `hWnd` is accepted and ignored.
    virtual HRESULT Logon(LONG hWnd) = 0;
    virtual HRESULT Logoff() = 0;
    virtual HRESULT get_Version(BSTR* version) = 0;
    // olFolderCalendar, olFolderContacts or olFolderTasks; E_INVALIDARG for
    // any other id, E_POOM_NOTLOGGEDON before Logon.
    virtual HRESULT GetDefaultFolder(INT folder, IFolder** result) = 0;
    // The appointment, task or contact with that OID, read now; E_POOM_NOSUCHITEM
    // when the store has none.
    virtual HRESULT GetItemFromOid(LONG oid, IDispatch** item) = 0;

protected:
    ~IPOutlookApp() = default;
};

struct IFolder : IDispatch {
    // A new, unrestricted, unsorted view of every item of the folder.
    virtual HRESULT get_Items(IPOutlookItemCollection** items) = 0;
    virtual HRESULT get_DefaultItemType(INT* type) = 0;  // an OlItemType

protected:
    ~IFolder() = default;
};

struct IPOutlookItemCollection : IDispatch {
    virtual HRESULT get_Count(INT* count) = 0;
    // 1-based; E_INVALIDARG outside 1..count. The item comes as IDispatch.
    virtual HRESULT Item(INT index, IDispatch** item) = 0;
    // A new view: this one's restriction and `restriction`, with this view's
    // sort order and IncludeRecurrences. E_INVALIDARG when the text does not
    // parse; *result is then NULL.
    virtual HRESULT Restrict(const OLECHAR* restriction, IPOutlookItemCollection** result) = 0;
    // By one property, written "[Start]" or "Start"; ties keep OID order.
    // E_INVALIDARG for a property the folder's items do not have.
    virtual HRESULT Sort(const OLECHAR* property, VARIANT_BOOL descending) = 0;
    virtual HRESULT get_IncludeRecurrences(VARIANT_BOOL* include) = 0;
    virtual HRESULT put_IncludeRecurrences(VARIANT_BOOL include) = 0;

protected:
    ~IPOutlookItemCollection() = default;
};

// The same collection object, reached with QueryInterface(IID_IPOlItems2).
struct IPOlItems2 : IPOutlookItemCollection {
    // Names the properties a walk will read, comma-separated ("Birthday,
    // Anniversary"); every name must be one of the folder's properties
    // (E_INVALIDARG otherwise). Other getters keep working.
    virtual HRESULT SetColumns(const OLECHAR* columns) = 0;

protected:
    ~IPOlItems2() = default;
};

struct IAppointment : IDispatch {
    virtual HRESULT get_OID(LONG* oid) = 0;
    virtual HRESULT get_Subject(BSTR* subject) = 0;
    virtual HRESULT get_Location(BSTR* location) = 0;
    virtual HRESULT get_Categories(BSTR* categories) = 0;  // "Business, Personal"
    virtual HRESULT get_Start(DATE* start) = 0;  // of this occurrence
    // An all-day appointment ends at 23:59:59 of its last day, so it is
    // never taken for an item of the following day.
    virtual HRESULT get_End(DATE* end) = 0;
    virtual HRESULT get_Duration(LONG* minutes) = 0;
    virtual HRESULT get_AllDayEvent(VARIANT_BOOL* allDay) = 0;
    virtual HRESULT get_IsRecurring(VARIANT_BOOL* recurring) = 0;
    virtual HRESULT get_ReminderSet(VARIANT_BOOL* reminderSet) = 0;
    virtual HRESULT get_ReminderMinutesBeforeStart(LONG* minutes) = 0;
    virtual HRESULT get_Sensitivity(LONG* sensitivity) = 0;  // an OlSensitivity
    virtual HRESULT get_BusyStatus(LONG* status) = 0;        // an OlBusyStatus

protected:
    ~IAppointment() = default;
};

struct ITask : IDispatch {
    virtual HRESULT get_OID(LONG* oid) = 0;
    virtual HRESULT get_Subject(BSTR* subject) = 0;
    virtual HRESULT get_Categories(BSTR* categories) = 0;
    virtual HRESULT get_StartDate(DATE* start) = 0;  // NoDate when the task has none
    virtual HRESULT get_DueDate(DATE* due) = 0;      // NoDate when the task has none
    virtual HRESULT get_Complete(VARIANT_BOOL* complete) = 0;
    virtual HRESULT get_Importance(LONG* importance) = 0;  // an OlImportance
    virtual HRESULT get_IsRecurring(VARIANT_BOOL* recurring) = 0;
    virtual HRESULT get_ReminderSet(VARIANT_BOOL* reminderSet) = 0;
    virtual HRESULT get_Sensitivity(LONG* sensitivity) = 0;

protected:
    ~ITask() = default;
};

struct IContact : IDispatch {
    virtual HRESULT get_OID(LONG* oid) = 0;
    virtual HRESULT get_FirstName(BSTR* name) = 0;
    virtual HRESULT get_LastName(BSTR* name) = 0;
    virtual HRESULT get_FileAs(BSTR* name) = 0;  // "Last, First" when none was given
    virtual HRESULT get_Spouse(BSTR* name) = 0;
    virtual HRESULT get_Categories(BSTR* categories) = 0;
    // NoDate when unknown, or when kept without its year.
    virtual HRESULT get_Birthday(DATE* birthday) = 0;
    virtual HRESULT get_Anniversary(DATE* anniversary) = 0;

protected:
    ~IContact() = default;
};

}  // extern "C++"

#pragma GCC visibility pop
