// Database change notifications. Each one restarts its settling timer, so a
// burst of changes gives one reload after the burst; the timer is shorter
// while the Today screen is in front. A notification also ends any drag: the
// lines it was aimed at may be about to change.
#include "plugin/host/db_notification.h"

#include "platform/cedb.h"
#include "platform/imagelist.h"
#include "platform/window.h"
#include "plugin/core/window_messages.h"
#include "plugin/input/gesture_state.h"
#include "plugin/outlook/db_notifications.h"
#include "plugin/host/window_proc.h"

namespace {

void EndGesture(HWND window) {
    if (gestureState.state == kGestureDragging) {
        ImageList_EndDrag();
        ImageList_DragLeave(window);
    }
    gestureState.state = kGestureIdle;
}

void Rearm(HWND window, UINT_PTR timer, UINT delay) {
    KillTimer(window, timer);
    SetTimer(window, timer, delay, nullptr);
}

}  // namespace

void OnDatabaseNotification(HWND window, LPARAM lParam) {
    EndGesture(window);
    UINT delay = TodayInFront() ? kItemsChangedDelayInFrontMs : kItemsChangedDelayMs;

    auto* notification = reinterpret_cast<CENOTIFICATION*>(lParam);
    if (!notification) return;
    DWORD tag = notification->dwParam;
    switch (tag) {
    case AppointmentsNotifyParam:
    case TasksNotifyParam:
        CeFreeNotification(NotificationRequest(tag), notification);
        Rearm(window, IDT_ITEMSCHANGED, delay);
        break;
    case ContactsNotifyParam:
        CeFreeNotification(NotificationRequest(tag), notification);
        Rearm(window, IDT_CONTACTSCHANGED, kContactsChangedDelayMs);
        break;
    default:
        break;
    }
}
