// The window procedure's handlers, one per message family. Window thread
// only; each returns what the procedure should do next where that varies.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

void OnCreate();
// WM_DESTROY's teardown; always 0.
LRESULT OnDestroy(HWND window);
void OnPaint(HWND window);
void OnTimer(HWND window, UINT_PTR id);
void OnDatabaseNotification(HWND window, LPARAM notification);
// The item height answer: 1 when cyp changed, else 0.
LRESULT OnRefreshQuery(HWND window, TODAYLISTITEM* item);
void OnDataReady(HWND window);
void OnReload(HWND window);

// True when the Today screen is the foreground window.
bool TodayInFront();
