// WM_TODAYCUSTOM_QUERYREFRESHCACHE: the host's periodic question whether the
// item's height changed.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

// The item height answer: 1 when cyp changed, else 0.
LRESULT OnRefreshQuery(HWND window, TODAYLISTITEM* item);
