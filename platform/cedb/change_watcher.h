// Delivery of database change notifications to windows.
//
// One watcher thread per process, running while at least one subscription
// exists. It sleeps in poll() on an inotify descriptor that watches each
// subscribed device root for writes to pim.db and its journal, and on an
// eventfd that asks it to stop. When woken it reads the store's change
// counters and posts WM_DBNOTIFICATION to each subscription whose database
// counter moved. A commit's journal write can be seen a moment before the
// commit is readable, so every burst of events is followed by one more read
// 100 ms after it goes quiet; with no events the thread does not run at all.
// A host that is about to count itself idle reads every store at once
// instead (DeliverStoreChanges), so a change it just made is never missed.
#pragma once

#include <cstdint>
#include <string>

#include "cedb/database_catalog.h"

namespace daybrite::cedb {

struct SubscriptionRequest {
    std::string deviceRoot;
    DatabaseInfo database;
    HWND window;
    DWORD dwParam;
    HANDLE databaseHandle;  // handed to the window as wParam
};

// Starts notifications for one open database; returns an id for
// Unsubscribe, 0 when the watcher cannot run (no inotify, no root folder).
std::uint64_t Subscribe(const SubscriptionRequest& request);
// Ends them; the last one stops and joins the watcher thread.
void Unsubscribe(std::uint64_t id);

// Notifications delivered and not yet freed are tracked here, so a stray or
// repeated CeFreeNotification is refused rather than freeing twice.
CENOTIFICATION* NewNotification(DWORD dwParam, CEOID database);
bool FreeNotification(CENOTIFICATION* notification);

}  // namespace daybrite::cedb
