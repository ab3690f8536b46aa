// The property database calls: opening by name or OID (with an optional
// notification request), seeking, reading records, object information and
// freeing notifications.
#include <algorithm>
#include <memory>

#include "platform/device_store.h"
#include "cedb/change_watcher.h"
#include "cedb/database_handle.h"
#include "cedb/record_buffer.h"
#include "platform/kernel.h"
#include "platform/window.h"

using namespace daybrite;
using namespace daybrite::cedb;

namespace {

// The smallest `dwSize` a notification request may declare.
constexpr DWORD kMinRequestSize = 20;

// Only the object store is served: either a null guid or one whose every field equals the value
// shown.
bool IsObjectStore(const CEGUID* guid) {
    return guid == nullptr ||
           (guid->Data1 == 0xFFFFFFFFu && guid->Data2 == 0xFFFFFFFFu && guid->Data3 == 0xFFFFFFFFu &&
            guid->Data4 == 0xFFFFFFFFu);
}

// Sets the thread's last error and returns the failure handle, so that each check can fail in one
// line.
HANDLE Fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

bool ValidRequest(const CENOTIFYREQUEST* request) {
    // The window must exist at open time, because notifications are posted to it.
    return request->dwSize >= kMinRequestSize && IsWindow(request->hwnd);
}

std::optional<DatabaseInfo> Resolve(const CEOID* oid, LPCWSTR name) {
    // A nonzero OID takes precedence over the name. A null or zero OID falls back to the name, and
    // a null name finds nothing.
    if (oid != nullptr && *oid != 0) return FindDatabaseByOid(*oid);
    return FindDatabaseByName(name);
}

}  // namespace

HANDLE CeOpenDatabaseEx(PCEGUID pguid, PCEOID poid, LPCWSTR lpszName, CEPROPID /*propid*/, DWORD dwFlags,
                        PCENOTIFYREQUEST pRequest) {
    // The checks run in this order, so a missing database is reported as not found even when the
    // request is also invalid.
    if (!IsObjectStore(pguid)) return Fail(ERROR_INVALID_PARAMETER);
    auto info = Resolve(poid, lpszName);
    if (!info) return Fail(ERROR_FILE_NOT_FOUND);
    if (pRequest != nullptr && !ValidRequest(pRequest)) return Fail(ERROR_INVALID_PARAMETER);

    auto database = std::make_shared<DatabaseHandle>(*info, (dwFlags & CEDB_AUTOINCREMENT) != 0);
    HANDLE handle = InsertKernelObject(database);
    if (handle == nullptr) return INVALID_HANDLE_VALUE;  // the table set the error
    if (pRequest != nullptr) {
        std::uint64_t id = 0;
        // Notifications need the device root. If the root cannot be ensured, or the watcher cannot
        // start, the id stays 0.
        if (EnsureDeviceRoot())
            id = Subscribe({GetDeviceRoot(), *info, pRequest->hwnd, pRequest->dwParam, handle});
        if (id == 0) {
            // A failed subscription removes the new handle, so a failed open leaves no kernel
            // object behind.
            RemoveKernelHandle(handle);
            return Fail(ERROR_CANTOPEN);
        }
        database->SetSubscription(id);
    }
    // `*poid` is written only on success and receives the resolved OID, even when the database was
    // opened by name.
    if (poid != nullptr) *poid = info->oid;
    return handle;
}

CEOID CeSeekDatabase(HANDLE hDatabase, DWORD dwSeekType, DWORD dwValue, LPDWORD lpdwIndex) {
    auto database = ResolveKernelObject<DatabaseHandle>(hDatabase);
    if (!database) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return database->Seek(dwSeekType, dwValue, lpdwIndex);
}

CEOID CeReadRecordProps(HANDLE hDatabase, DWORD dwFlags, WORD* lpcPropID, CEPROPID* rgPropID, LPBYTE* lplpBuffer,
                        LPDWORD lpcbBuffer) {
    auto database = ResolveKernelObject<DatabaseHandle>(hDatabase);
    if (!database) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A null `rgPropID` is accepted with any count, but a non-null one needs a nonzero
    // `*lpcPropID`.
    if (lpcPropID == nullptr || lplpBuffer == nullptr || lpcbBuffer == nullptr ||
        (rgPropID != nullptr && *lpcPropID == 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto record = database->ReadCurrent();
    if (!record) return 0;
    if (!PackRecord(*record, dwFlags, lpcPropID, rgPropID, lplpBuffer, lpcbBuffer)) return 0;
    // The OID of the record just read is the success value; 0 means failure.
    return record->oid;
}

// A null guid selects the object store.
BOOL CeOidGetInfo(CEOID oid, CEOIDINFO* info) { return CeOidGetInfoEx(nullptr, oid, info); }

BOOL CeOidGetInfoEx(PCEGUID pguid, CEOID oid, CEOIDINFO* info) {
    if (info == nullptr || !IsObjectStore(pguid)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto store = OpenDeviceStore();
    if (!store) {
        SetLastError(ERROR_CANTREAD);
        return FALSE;
    }
    *info = CEOIDINFO{};
    if (auto database = FindDatabaseByOid(oid)) {
        // The records are read only so that they can be counted.
        auto records = ReadRecords(*store, database->which);
        if (!records) {
            SetLastError(ERROR_CANTREAD);
            return FALSE;
        }
        info->wObjType = OBJTYPE_DATABASE;
        CEDBASEINFO& db = info->infDatabase;
        std::u16string_view name(database->name);
        // At most CEDB_MAXDBASENAMELEN - 1 characters are copied, so the zeroed remainder always
        // ends the name.
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), CEDB_MAXDBASENAMELEN - 1), db.szDbaseName);
        // The count is capped to fit the WORD field: 70000 records are reported as 65535.
        db.wNumRecords = static_cast<WORD>(std::min<std::size_t>(records->size(), 0xFFFF));
        return TRUE;
    }
    // An OID that is not a database OID is looked up as a record in one of the databases.
    if (auto database = FindRecordDatabase(*store, oid)) {
        info->wObjType = OBJTYPE_RECORD;
        info->infRecord.oidParent = database->oid;
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL CeFreeNotification(PCENOTIFYREQUEST /*pRequest*/, PCENOTIFICATION pNotify) {
    // `pRequest` is ignored. Only a notification that is still live can be freed, so a second free
    // of the same pointer fails.
    if (pNotify == nullptr || !FreeNotification(pNotify)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
