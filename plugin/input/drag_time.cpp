/*
 * Turns a pen position into a time on the listed day and moves the gesture's span with it.
 * ChooseDragTime maps x to a column, and UpdateDragSpan stores the time in gestureState, where the
 * feedback box and the drop read it.
 */
#include "plugin/input/drag_time.h"

#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/date_math.h"
#include "plugin/input/gesture_state.h"
#include "plugin/render/layout.h"
#include "plugin/settings/live_settings.h"

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerHalfHour = 30;

SYSTEMTIME Midnight(SYSTEMTIME day) {
    day.wHour = 0;
    day.wMinute = 0;
    day.wSecond = 0;
    return day;
}

}  // namespace

SYSTEMTIME ChooseDragTime(int x) {
    const RECT area = LinesAreaRect();
    const int width = area.right - area.left + 1;
    const int firstHour = static_cast<int>(DragStartHour());
    const bool halfHours = HalfHourCreation() != 0;
    int columns = static_cast<int>(DragEndHour()) - firstHour + 1;
    // With DragStartHour 8 and DragEndHour 18 there are 11 whole-hour columns, or 21 half-hour
    // ones. An end hour at or below the start hour gives one column.
    if (columns <= 1) {
        columns = 1;
    } else if (halfHours) {
        columns = 2 * columns - 1;
    }
    const double columnWidth = static_cast<double>(width) / columns;
    // With an area 240 wide and 21 columns, each column is about 11.43. x = 120 (left 0) gives 121
    // / 11.43 = 10.58, so k = 10 and units = 16 + 10 = 26 half hours, which is 13:00.
    int k = static_cast<int>(static_cast<double>(x - area.left + 1) / columnWidth);
    if (k > columns - 1) k = columns - 1;  // a pen outside the area, captured
    if (k < 0) k = 0;
    const int units = halfHours ? 2 * firstHour + k : firstHour + k;
    SYSTEMTIME t = Midnight(agendaList.day);
    AddMinutes(&t, units * (halfHours ? kMinutesPerHalfHour : kMinutesPerHour));
    return t;
}

void UpdateDragSpan(const SYSTEMTIME& t, int y) {
    const RECT area = LinesAreaRect();
    // With top 50 and bottom 249 the midpoint is 150, and y = 150 still counts as the upper half.
    const bool upperHalf = y <= area.top + (area.bottom - area.top + 1) / 2;
    if (upperHalf) {
        gestureState.startTime = t;
        if (!IsSameDay(&gestureState.endTime, &t)) gestureState.endTime = t;
        if (CompareSystemTimes(&t, &gestureState.endTime) == 1) gestureState.endTime = t;
        return;
    }
    const SYSTEMTIME dayStart = Midnight(agendaList.day);
    if (CompareSystemTimes(&gestureState.startTime, &dayStart) == -1) gestureState.startTime = dayStart;
    gestureState.endTime = t;
    if (CompareSystemTimes(&t, &gestureState.startTime) == -1) gestureState.startTime = t;
}
