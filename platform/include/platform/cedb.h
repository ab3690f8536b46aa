// The property databases of the object store, over the PIM store.
//
// Four databases exist, opened by name: "Appointments Database", "Contacts
// Database", "Tasks Database" and "\Categories Database" (a leading '\' and
// letter case do not matter). Each record is one item of the store, its OID
// the item's OID; a categories record carries the category name as the
// string property 0x4001001F (id 0x4001, type CEVT_LPWSTR), and records of
// the three item databases carry their subject (appointments, tasks) or
// file-as name (contacts) under the same property id.
//
// A database handle is a kernel object (CloseHandle closes it). Its records
// are read from a snapshot, taken by the first read and again by every seek
// except CEDB_SEEK_CURRENT, so a walk is not disturbed by other writers.
// Records come in OID order; categories by name (case-insensitive).
//
// Notifications: opening with a CENOTIFYREQUEST subscribes request->hwnd to
// changes of that database. One watcher thread per process waits on the
// store's files with inotify and, when any process commits a change to that
// part of the store, posts WM_DBNOTIFICATION (wParam: the database handle,
// lParam: a CENOTIFICATION carrying request->dwParam) to each subscribed
// window, within half a second. The store tells which parts changed, not
// which items: uType is DB_CEOID_CHANGED and oid 0. A burst of changes gives
// one or a few notifications. The receiver frees each with
// CeFreeNotification (not LocalFree). Closing the handle ends the
// subscription; the watcher thread stops when the last subscription ends.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

constexpr UINT WM_DBNOTIFICATION = 1021;

// Volume identifier. All 0xFF: the object store itself (the only volume).
struct CEGUID {
    DWORD Data1;
    DWORD Data2;
    DWORD Data3;
    DWORD Data4;
};
using PCEGUID = CEGUID*;
using PCEOID = CEOID*;
inline void CREATE_INVALIDGUID(PCEGUID guid) {
    guid->Data1 = guid->Data2 = guid->Data3 = guid->Data4 = 0xFFFFFFFFu;
}

// Property value types (the low word of a CEPROPID).
constexpr WORD CEVT_I2 = 2;
constexpr WORD CEVT_I4 = 3;
constexpr WORD CEVT_R8 = 5;
constexpr WORD CEVT_BOOL = 11;
constexpr WORD CEVT_UI2 = 18;
constexpr WORD CEVT_UI4 = 19;
constexpr WORD CEVT_LPWSTR = 31;
constexpr WORD CEVT_FILETIME = 64;
constexpr WORD CEVT_BLOB = 65;
constexpr CEPROPID MakePropId(WORD id, WORD type) { return (static_cast<CEPROPID>(id) << 16) | type; }
constexpr WORD TypeFromPropId(CEPROPID prop) { return static_cast<WORD>(prop & 0xFFFF); }
// The name / subject property every record carries.
constexpr CEPROPID CEPROPID_NAME = MakePropId(0x4001, CEVT_LPWSTR);

struct CEBLOB {
    DWORD dwCount;
    LPBYTE lpb;
};
union CEVALUNION {
    SHORT iVal;
    USHORT uiVal;
    LONG lVal;
    ULONG ulVal;
    FILETIME filetime;
    LPWSTR lpwstr;
    CEBLOB blob;
    BOOL boolVal;
    double dblVal;
};
constexpr WORD CEDB_PROPNOTFOUND = 0x0100;  // in wFlags: the record lacks it
struct CEPROPVAL {
    CEPROPID propid;
    WORD wLenData;
    WORD wFlags;
    CEVALUNION val;
};

// CeOpenDatabaseEx flags.
constexpr DWORD CEDB_AUTOINCREMENT = 0x00000001;  // each read moves to the next record

// CENOTIFYREQUEST::dwFlags.
constexpr DWORD CEDB_EXNOTIFICATION = 0x00000001;
struct CENOTIFYREQUEST {
    DWORD dwSize;  // at least 20
    HWND hwnd;
    DWORD dwFlags;  // CEDB_EXNOTIFICATION
    HANDLE hHeap;   // ignored: the platform allocates notifications
    DWORD dwParam;  // handed back in every CENOTIFICATION
};
using PCENOTIFYREQUEST = CENOTIFYREQUEST*;

// CENOTIFICATION::uType.
constexpr UINT DB_CEOID_CREATED = 1;
constexpr UINT DB_CEOID_CHANGED = 2;
constexpr UINT DB_CEOID_DELETED = 3;
struct CENOTIFICATION {
    DWORD dwSize;
    DWORD dwParam;
    UINT uType;
    CEOID oid;        // 0: the store does not say which item
    CEOID oidParent;  // the database
};
using PCENOTIFICATION = CENOTIFICATION*;

// Seek types.
constexpr DWORD CEDB_SEEK_CEOID = 0x00000001;      // dwValue: a record OID
constexpr DWORD CEDB_SEEK_BEGINNING = 0x00000002;  // dwValue: records to skip
constexpr DWORD CEDB_SEEK_END = 0x00000004;        // dwValue: records back from the end (0: the last)
constexpr DWORD CEDB_SEEK_CURRENT = 0x00000008;    // dwValue: signed offset

// CeReadRecordProps flags.
constexpr DWORD CEDB_ALLOWREALLOC = 0x00000001;

// Object kinds of CEOIDINFO.
constexpr WORD OBJTYPE_INVALID = 0;
constexpr WORD OBJTYPE_DATABASE = 2;
constexpr WORD OBJTYPE_RECORD = 3;

constexpr int CEDB_MAXDBASENAMELEN = 32;
struct CEDBASEINFO {
    DWORD dwFlags;
    WCHAR szDbaseName[CEDB_MAXDBASENAMELEN];
    DWORD dwDbaseType;
    WORD wNumRecords;  // saturates at 65535
    WORD wNumSortOrder;
    DWORD dwSize;
    FILETIME ftLastModified;
};
struct CERECORDINFO {
    CEOID oidParent;  // the database
};
struct CEOIDINFO {
    WORD wObjType;
    WORD wPad;
    union {
        CEDBASEINFO infDatabase;
        CERECORDINFO infRecord;
    };
};

// Opens a database by name (poid pointing at 0) or by its OID (*poid). On
// success *poid receives the database OID and the result is a handle for
// CloseHandle; INVALID_HANDLE_VALUE on failure (GetLastError:
// ERROR_FILE_NOT_FOUND for an unknown name, ERROR_INVALID_PARAMETER for a bad
// request: dwSize below 20 or hwnd not a window; ERROR_CANTOPEN when the
// watcher cannot watch the device root). `pguid` may be NULL or the invalid
// GUID; `propid` (sort order) is accepted and ignored.
HANDLE CeOpenDatabaseEx(PCEGUID pguid, PCEOID poid, LPCWSTR lpszName, CEPROPID propid, DWORD dwFlags,
                        PCENOTIFYREQUEST pRequest);

// Moves to a record; returns its OID, or 0 when there is no such record.
// *lpdwIndex (may be NULL) receives its 0-based position.
CEOID CeSeekDatabase(HANDLE hDatabase, DWORD dwSeekType, DWORD dwValue, LPDWORD lpdwIndex);

// Reads the current record's properties: those listed in rgPropID
// (*lpcPropID of them; the record's missing ones come back flagged
// CEDB_PROPNOTFOUND), or all of them when rgPropID is NULL. The buffer holds
// the CEPROPVAL array followed by the strings it points to; with
// CEDB_ALLOWREALLOC a NULL or too small *lplpBuffer is (re)allocated with
// LocalAlloc and is the caller's to LocalFree, otherwise a too small one fails
// with ERROR_INSUFFICIENT_BUFFER and *lpcbBuffer set to the size needed.
// Returns the record's OID, 0 on failure (ERROR_NO_MORE_ITEMS past the end).
// With CEDB_AUTOINCREMENT the position then moves to the next record.
CEOID CeReadRecordProps(HANDLE hDatabase, DWORD dwFlags, WORD* lpcPropID, CEPROPID* rgPropID,
                        LPBYTE* lplpBuffer, LPDWORD lpcbBuffer);

// A database OID (its name and current record count) or a record OID (its
// database). FALSE with ERROR_INVALID_PARAMETER for an OID naming neither.
BOOL CeOidGetInfo(CEOID oid, CEOIDINFO* info);
// The same on a volume: `pguid` must be NULL or the invalid GUID.
BOOL CeOidGetInfoEx(PCEGUID pguid, CEOID oid, CEOIDINFO* info);

// Frees a notification that WM_DBNOTIFICATION delivered. FALSE for a pointer
// that is not a live notification (never freed twice).
BOOL CeFreeNotification(PCENOTIFYREQUEST pRequest, PCENOTIFICATION pNotify);

}  // extern "C++"

#pragma GCC visibility pop
