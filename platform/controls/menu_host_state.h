// What the host side of menus (menu_host.h) shares with the tracking loop:
// the queued answers, the idle callback, the open menu's rectangles and the
// record of tracked menus. Guarded by one mutex; any thread.
#pragma once

#include <optional>
#include <vector>

#include "platform/menu_host.h"

namespace controls {

// The oldest queued answer, if any.
std::optional<int> TakeMenuAnswer();

// The callback and its context as set now (callback may be null).
struct MenuIdleHook {
    MenuIdleCallback callback = nullptr;
    void* context = nullptr;
};
MenuIdleHook CurrentMenuIdleHook();

// The tracking loop announces the open menu (tracker: the window that holds
// the capture, woken when an answer is queued) and keeps its rectangles
// current; `entryRects` has one entry per answerable entry.
void PublishOpenMenu(HWND tracker, RECT box, std::vector<RECT> entryRects);
void PublishClosedMenu(UINT command);

}  // namespace controls
