/*
 * Handles key and wheel input for the plug-in window. Input is taken only when the item is
 * initialised, the message is for the current plug-in window, no gesture is under way and the date
 * picker is closed. Accepted input restarts the inactivity timer.
 */
#include "plugin/host/window_keys.h"

#include "platform/today.h"
#include "platform/window.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/host/initialise_window.h"
#include "plugin/input/date_picker.h"
#include "plugin/input/gesture_state.h"
#include "plugin/input/scrolling.h"
#include "plugin/input/selected_day.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/work_in_flight.h"

namespace {

// The part of a wheel turn not yet scrolled; its sign is the last direction.
int wheelRemainder = 0;

// The window must match the current pluginWindow, so messages for any other handle are ignored.
bool InputAccepted(HWND window) {
    return pluginState.initialised && window == pluginState.pluginWindow && gestureState.state == kGestureIdle &&
           !DatePickerOpen();
}

void NoteActivity(HWND window) { SetTimer(window, IDT_INACTIVITY, InactivityTimerPeriod(), nullptr); }

void Reload() {
    // F5 wakes the index rebuild job first, then reloads the current day unconditionally.
    WakeLoaderJob(LoaderJob::IndexRebuild, IndexWakeEvent());
    ChangeDay(DayKeep, ReloadAlways);
}

void OpenOptions() {
    if (pluginState.todayWindow) PostMessageW(pluginState.todayWindow, TODAYM_OPENITEMOPTIONS, 0, 0);
}

}  // namespace

bool OnKeyDown(HWND window, WPARAM virtualKey) {
    if (!InputAccepted(window)) return false;
    switch (virtualKey) {
    case VK_LEFT: ChangeDay(DayPrevious, ReloadAlways); break;
    case VK_RIGHT: ChangeDay(DayNext, ReloadAlways); break;
    case VK_HOME: ChangeDay(DayToday, ReloadAlways); break;
    case VK_F5: Reload(); break;
    case 'O': OpenOptions(); break;
    // Unhandled keys return false and do not restart the inactivity timer.
    default: return false;
    }
    NoteActivity(window);
    return true;
}

void OnMouseWheel(HWND window, int delta) {
    if (!InputAccepted(window) || delta == 0) return;
    // A turn the other way forgets what was left of the last one.
    if ((delta > 0) != (wheelRemainder > 0)) wheelRemainder = 0;
    wheelRemainder += delta;
    NoteActivity(window);
    // Each full WHEEL_DELTA scrolls one step and the rest carries over. With a WHEEL_DELTA of 120,
    // a delta of 200 scrolls up once and keeps 80, and a following 40 scrolls once more.
    for (; wheelRemainder >= WHEEL_DELTA; wheelRemainder -= WHEEL_DELTA) {
        ScrollUp();
        lastScrollUpward = true;
    }
    for (; wheelRemainder <= -WHEEL_DELTA; wheelRemainder += WHEEL_DELTA) {
        ScrollDown();
        lastScrollUpward = false;
    }
}
