// Changing the selected day. Every change asks the loader for seven days
// from the new day and marks the agenda as not built, so the old day's lines
// vanish at once and the new ones appear when the data arrives.
#include "plugin/input/selected_day.h"

#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/load_request.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/work_in_flight.h"
#include "plugin/settings/live_settings.h"

namespace {

constexpr int kDaysAfterSelected = 6;
constexpr LONGLONG kFileTimeTicksPerSecond = 10000000;

SYSTEMTIME resumeCheckTime{};

bool ApplyMode(int mode) {
    switch (mode) {
    case DayNext:
        SelectNextDay();
        return true;
    case DayPrevious:
        SelectPreviousDay();
        return true;
    case DayToday:
        SelectToday();
        return true;
    case DayKeep:
        return true;
    default:
        return false;
    }
}

int RequestedStores() {
    int mask = 0;
    if (ShowAppointments()) mask |= LoadAppointments;
    if (ShowBirthdays()) mask |= LoadBirthdays;
    if (ShowTasks()) mask |= LoadTasks;
    return mask;
}

LONGLONG FileTimeValue(const SYSTEMTIME& time) {
    FILETIME ft{};
    SystemTimeToFileTime(&time, &ft);
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

}  // namespace

void ChangeDay(int mode, ReloadWhen when) {
    SYSTEMTIME oldDay;
    GetSelectedDate(&oldDay);
    if (!ApplyMode(mode)) return;

    SYSTEMTIME day;
    GetSelectedDate(&day);
    if (IsSameDay(&day, &oldDay) && when == ReloadIfDayChanged) return;

    SYSTEMTIME now;
    GetLocalTime(&now);
    SYSTEMTIME last = day;
    AddDays(&last, kDaysAfterSelected);
    int stores = RequestedStores();
    HWND window = pluginState.pluginWindow;
    SetLoadRequest(&day, &last, stores, stores, window, WM_AGENDA_DATAREADY, 0, 0);
    WakeLoaderJob(LoaderJob::Load, LoadWakeEvent());

    SetAgendaDay(&agendaList, day, now, 1);
    repaintPending = true;
    // A null window would invalidate every top-level window.
    if (!window) return;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

SYSTEMTIME ResumeCheckTime() { return resumeCheckTime; }

void SetResumeCheckTime(const SYSTEMTIME& utc) { resumeCheckTime = utc; }

LONGLONG SecondsSinceResumeCheck() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return (FileTimeValue(now) - FileTimeValue(resumeCheckTime)) / kFileTimeTicksPerSecond;
}
