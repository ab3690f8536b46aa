// WM_DBNOTIFICATION: a change in one of the three databases arms its
// settling timer.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

void OnDatabaseNotification(HWND window, LPARAM notification);
