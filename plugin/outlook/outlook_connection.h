// The one process-wide, counted logon to the Pocket Outlook object model,
// with its three folders cached.
//
// Every load and every index rebuild pairs Connect with Disconnect; the first
// Connect creates the application and logs on, the last Disconnect releases
// the folders and logs off. The count goes up on every Connect, even one
// that fails, so the pairing stays balanced. All state sits behind one lock
// that is held only inside these calls: the pointers handed out stay valid
// until the count drops to 0, which the pairing rules out while a user runs.
#pragma once

#include "platform/types.h"

struct IPOutlookApp;
struct IFolder;

// 1 when connected (now or already), 0 when the object model could not be
// started or logged on to.
BOOL Connect();
// Drops one use (forced: all uses); at 0 releases the folders and logs off.
void Disconnect(BOOL force = FALSE);

// Not AddRef'ed: owned by the connection. Null without an application.
IPOutlookApp* GetApplication();
IFolder* GetCalendarFolder();
IFolder* GetContactsFolder();
IFolder* GetTasksFolder();

// The signed use count (for checks in tests).
LONG ConnectionUseCount();
