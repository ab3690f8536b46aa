/*
 * Opens the three databases by name, each with a notification request naming the window. The
 * handles are kept in notificationDatabases through member pointers in a table. Each request stays
 * in a fixed slot so that NotificationRequest can find it by its dwParam.
 */
#include "plugin/outlook/db_notifications.h"

#include "platform/kernel.h"

NotificationDatabases notificationDatabases;

namespace {

struct NotifiedDatabase {
    LPCWSTR name;
    DWORD dwParam;
    // A pointer to the member of notificationDatabases that holds this database's handle.
    HANDLE NotificationDatabases::*handle;
};

constexpr NotifiedDatabase notifiedDatabases[] = {
    {u"Appointments Database", AppointmentsNotifyParam, &NotificationDatabases::appointments},
    {u"Contacts Database", ContactsNotifyParam, &NotificationDatabases::contacts},
    {u"Tasks Database", TasksNotifyParam, &NotificationDatabases::tasks},
};

// Kept for the life of the window: every notification is freed against its request.
CENOTIFYREQUEST requests[3] = {};

// The size the request has always had on the device, whatever our pointer width.
constexpr DWORD NotifyRequestSize = 20;

HANDLE OpenWithNotification(const NotifiedDatabase& database, CENOTIFYREQUEST* request, HWND window) {
    *request = {NotifyRequestSize, window, CEDB_EXNOTIFICATION, nullptr, database.dwParam};
    CEGUID volume;
    CREATE_INVALIDGUID(&volume);
    CEOID oid = 0;  // open by name
    HANDLE handle = CeOpenDatabaseEx(&volume, &oid, database.name, 0, 0, request);
    // Failure becomes null, so a slot holds either null or an open handle, the two states
    // CloseAndClear expects.
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

void CloseAndClear(HANDLE& handle) {
    if (handle) CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

BOOL RequestDatabaseNotifications(HWND window) {
    // Handles from an earlier call are closed first, so calling again reopens all three.
    CloseNotificationDatabases();
    BOOL all = TRUE;
    for (int i = 0; i < 3; ++i) {
        HANDLE& slot = notificationDatabases.*notifiedDatabases[i].handle;
        slot = OpenWithNotification(notifiedDatabases[i], &requests[i], window);
        // A failure does not stop the loop: the other databases stay open, and only the result
        // reports FALSE.
        if (!slot) all = FALSE;
    }
    return all;
}

// Example: TasksNotifyParam returns requests[2]. An unknown dwParam returns null.
CENOTIFYREQUEST* NotificationRequest(DWORD dwParam) {
    for (int i = 0; i < 3; ++i)
        if (notifiedDatabases[i].dwParam == dwParam) return &requests[i];
    return nullptr;
}

// The requests are left as they are. Only the handles are closed and cleared.
void CloseNotificationDatabases() {
    CloseAndClear(notificationDatabases.tasks);
    CloseAndClear(notificationDatabases.appointments);
    CloseAndClear(notificationDatabases.contacts);
}
