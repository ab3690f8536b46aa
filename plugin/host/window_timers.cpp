// The six timers of the plug-in window. The two settling timers put a reload
// off while another application is in front, at most kMaxReloadDeferrals
// ticks; the two return-to-today timers act only while no gesture runs, the
// date picker is closed and the user asked for it (AutoResetDay).
#include "plugin/host/window_timers.h"

#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/host/host_trace.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/input/date_picker.h"
#include "plugin/input/gesture_state.h"
#include "plugin/input/selected_day.h"
#include "plugin/input/tap_handling.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/work_in_flight.h"
#include "plugin/settings/live_settings.h"
#include "plugin/host/window_proc.h"

namespace {

// Lets the woken loader thread get going before the window thread carries on.
constexpr DWORD kAfterWakeSleepMs = 50;

void DeferredReload(HWND window, UINT_PTR timer, DWORD* deferrals, LoaderJob job, HANDLE wakeEvent,
                    const char* wakeName) {
    if (!TodayInFront() && *deferrals <= kMaxReloadDeferrals) {
        ++*deferrals;
        return;
    }
    *deferrals = 0;
    TraceHostStep(wakeName);
    WakeLoaderJob(job, wakeEvent);
    KillTimer(window, timer);
    Sleep(kAfterWakeSleepMs);
}

bool MayReturnToToday() {
    return gestureState.state == kGestureIdle && !DatePickerOpen() && AutoResetDay() == 1;
}

void ResumeCheck() {
    // Unsigned, so a clock set back (a negative gap) counts as a long one.
    auto gap = static_cast<DWORD>(SecondsSinceResumeCheck());
    if (MayReturnToToday() && gap >= kResumeGapSeconds) ChangeDay(DayToday, ReloadIfDayChanged);
    SYSTEMTIME now;
    GetSystemTime(&now);
    SetResumeCheckTime(now);
}

void AutoScrollStep() {
    if (autoScrollDirection < 0) {
        ScrollUp();
        lastScrollUpward = true;
    } else if (autoScrollDirection > 0) {
        ScrollDown();
        lastScrollUpward = false;
    }
}

}  // namespace

void OnTimer(HWND window, UINT_PTR id) {
    if (window != pluginState.pluginWindow) {
        // A window the host replaced without destroying it: its ticks would
        // act on the live item's state.
        KillTimer(window, id);
        return;
    }
    switch (id) {
    case IDT_AUTOSCROLL:
        AutoScrollStep();
        break;
    case IDT_RESUMECHECK:
        ResumeCheck();
        break;
    case IDT_INACTIVITY:
        if (MayReturnToToday()) ChangeDay(DayToday, ReloadIfDayChanged);
        break;
    case IDT_ITEMSCHANGED:
        DeferredReload(window, id, &pluginState.itemsChangedDeferrals, LoaderJob::Load, LoadWakeEvent(), "LoadWakeEvent");
        break;
    case IDT_STARTUP:
        KillTimer(window, id);
        PostMessageW(window, WM_AGENDA_RELOAD, 0, 0);
        break;
    case IDT_CONTACTSCHANGED:
        DeferredReload(window, id, &pluginState.contactsChangedDeferrals, LoaderJob::IndexRebuild,
                       IndexWakeEvent(), "IndexWakeEvent");
        break;
    default:
        break;
    }
}
