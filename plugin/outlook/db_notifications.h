// Change notifications for the three Pocket Outlook databases.
//
// RequestDatabaseNotifications opens each database by name with a
// notification request addressed to the plug-in window, so that any change
// by any process posts WM_DBNOTIFICATION carrying the request's dwParam.
// The window frees each notification against the matching request
// (NotificationRequest) and closes the three handles when it is destroyed
// (CloseNotificationDatabases). Window thread only.
#pragma once

#include "platform/cedb.h"
#include "platform/types.h"

constexpr DWORD AppointmentsNotifyParam = 100;
constexpr DWORD ContactsNotifyParam = 101;
constexpr DWORD TasksNotifyParam = 102;

// The open database handles, null when not open.
struct NotificationDatabases {
    HANDLE appointments = nullptr;
    HANDLE contacts = nullptr;
    HANDLE tasks = nullptr;
};
extern NotificationDatabases notificationDatabases;

// Opens the three databases with notification to `window`; handles still
// open from an earlier call are closed first. TRUE when all three opened.
BOOL RequestDatabaseNotifications(HWND window);
// The request kept for a tag (100, 101, 102); null for any other tag.
CENOTIFYREQUEST* NotificationRequest(DWORD dwParam);
// Closes the tasks, appointments and contacts handles, in that order, and
// clears each.
void CloseNotificationDatabases();
