// Temporary bodies so the host can link while the loader is being written.
#include "plugin/outlook/birthday_index.h"
#include "plugin/outlook/db_notifications.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/outlook/outlook_queries.h"

// Defined once for the module; the task query reads loaderFlags directly.
LoaderFlags loaderFlags;
NotificationDatabases notificationDatabases;

void StartLoaderThreads(DWORD) {}
void StopLoaderThreads() {}
// A null wake handle makes WakeLoaderJob return before counting, so no request is ever in flight.
HANDLE LoadWakeEvent() { return nullptr; }
HANDLE IndexWakeEvent() { return nullptr; }
HANDLE LoadDoneEvent() { return nullptr; }
HANDLE IndexDoneEvent() { return nullptr; }
CRITICAL_SECTION* StoreLock() {
    // Initialised on the first call only; a function-local static is made once, even if threads
    // race to that first call.
    static CRITICAL_SECTION lock = [] {
        CRITICAL_SECTION made;
        InitializeCriticalSection(&made);
        return made;
    }();
    return &lock;
}
// Both locks are the same critical section. Its owner may enter it again, so taking one lock
// inside the other does not block.
CRITICAL_SECTION* BirthdayIndexLock() { return StoreLock(); }
DWORD LoaderDelay() { return 0; }
void SetLoaderDelay(DWORD) {}
void RunLoad() {}

BOOL RequestDatabaseNotifications(HWND) { return FALSE; }
CENOTIFYREQUEST* NotificationRequest(DWORD) { return nullptr; }
void CloseNotificationDatabases() {}

// Connect always reports failure and every folder getter returns null, so a RestrictedView over
// them comes back empty.
BOOL Connect() { return FALSE; }
void Disconnect(BOOL) {}
IPOutlookApp* GetApplication() { return nullptr; }
IFolder* GetCalendarFolder() { return nullptr; }
IFolder* GetContactsFolder() { return nullptr; }
IFolder* GetTasksFolder() { return nullptr; }
LONG ConnectionUseCount() { return 0; }

void BuildBirthdayIndex() {}
int BirthdayIndexCount() { return 0; }
const BirthdayIndexEntry* BirthdayIndexAt(int) { return nullptr; }

void FormatQueryDate(const SYSTEMTIME*, LPWSTR out) { out[0] = 0; }
void FormatQueryTime(const SYSTEMTIME*, LPWSTR out) { out[0] = 0; }
void BuildAppointmentRestriction(const LoadRequest&, LPWSTR out) { out[0] = 0; }
void BuildTaskRestriction(const LoadRequest&, LPWSTR out) { out[0] = 0; }
void QueryAppointments(const LoadRequest&) {}
void QueryTasks(const LoadRequest&) {}
void QueryBirthdays(const LoadRequest&) {}
