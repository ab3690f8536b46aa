// Pen-down: the date picker sees every tap while it is open; otherwise the
// date text opens it, and the hit code decides the rest. Presses of lines
// and the two new-item buttons only start a gesture, finished at pen-up.
#include "plugin/input/tap_handling.h"

#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/agenda/category_menu.h"
#include "plugin/core/window_messages.h"
#include "plugin/input/date_picker.h"
#include "plugin/input/gesture_state.h"
#include "plugin/input/launch_program.h"
#include "plugin/input/open_item.h"
#include "plugin/input/selected_day.h"
#include "plugin/render/layout.h"
#include "plugin/settings/live_settings.h"

namespace {

// Below the category button, aligned to its right edge.
void ShowCategoryMenuBelowButton(HWND window) {
    const RECT button = HeaderButtonRect(kCategoryButton);
    POINT anchor{button.right, button.bottom - 1};
    ClientToScreen(window, &anchor);
    ShowCategoryMenu(window, anchor);
}

bool Inside(const RECT& rect, int x, int y) { return PtInRect(&rect, POINT{x, y}) != FALSE; }

struct HitRow {
    RECT (*rect)();
    HitCode code;
};

RECT NewAppointmentButton() { return HeaderButtonRect(kNewAppointmentButton); }
RECT NewTaskButton() { return HeaderButtonRect(kNewTaskButton); }
RECT TodayButton() { return HeaderButtonRect(kTodayButton); }
RECT NextDayButton() { return HeaderButtonRect(kNextDayButton); }
RECT PreviousDayButton() { return HeaderButtonRect(kPreviousDayButton); }
RECT CategoryButton() { return HeaderButtonRect(kCategoryButton); }

// The order matters: the arrows lie inside the lines area, every button
// inside the header.
constexpr HitRow kHitOrder[] = {
    {ScrollUpRect, kHitScrollUp},       {ScrollDownRect, kHitScrollDown},
    {LinesAreaRect, kHitLinesArea},     {NewAppointmentButton, kHitNewAppointment},
    {NewTaskButton, kHitNewTask},       {TodayButton, kHitToday},
    {NextDayButton, kHitNextDay},       {PreviousDayButton, kHitPreviousDay},
    {LogoRect, kHitLogo},               {CategoryButton, kHitCategoryButton},
    {HeaderRect, kHitHeader},
};

void StartPress(const RECT& rect, GestureType type) {
    gestureState.state = kGesturePressed;
    gestureState.pressRect = rect;
    gestureState.type = type;
}

void StartScroll(HWND window, LONG direction) {
    if (direction < 0) {
        ScrollUp();
        lastScrollUpward = true;
    } else {
        ScrollDown();
        lastScrollUpward = false;
    }
    autoScrollDirection = direction;
    SetTimer(window, IDT_AUTOSCROLL, kAutoScrollPeriodMs, nullptr);
}

// After scrolling down the first jump goes to the end; after scrolling up,
// to the top. A jump that cannot move goes the other way.
void DayLabelJump() {
    if (!lastScrollUpward) {
        if (!ScrollToEnd()) ScrollToTop();
    } else if (!ScrollToTop()) {
        ScrollToEnd();
    }
}

void PressLine(int index) {
    const DWORD oid = LineOidAt(&agendaList, index);
    switch (LineKindAt(&agendaList, index)) {
    case kLineContact:
        ReleaseCapture();
        OpenItem(oid, kLineContact, 0, 0, nullptr);
        return;
    case kLineAppointment:
        StartPress(LineRectAt(&agendaList, index), kPressAppointmentLine);
        gestureState.isAppointment = 1;
        break;
    case kLineTask:
        StartPress(LineRectAt(&agendaList, index),
                   LineIsRecurringAt(&agendaList, index) == 1 ? kPressRecurringTaskLine : kPressTaskLine);
        gestureState.isAppointment = 0;
        break;
    default:
        return;
    }
    gestureState.oid = oid;
    gestureState.startTime = agendaList.day;
}

void TapLinesArea(int x, int y) {
    if (PointInDayLabel(x, y)) {
        DayLabelJump();
        return;
    }
    int index = LineAtPoint(x, y);
    if (index >= 0) PressLine(index);
}

void ActOnHit(HWND window, int code, int x, int y) {
    switch (code) {
    case kHitScrollUp: StartScroll(window, -1); break;
    case kHitScrollDown: StartScroll(window, 1); break;
    case kHitLinesArea: TapLinesArea(x, y); break;
    case kHitCategoryButton:
        ReleaseCapture();
        ShowCategoryMenuBelowButton(window);
        break;
    case kHitLogo:
        ReleaseCapture();
        StartRegisteredApplication();
        break;
    case kHitNewAppointment: StartPress(NewAppointmentButton(), kPressNewAppointment); break;
    case kHitNewTask: StartPress(NewTaskButton(), kPressNewTask); break;
    case kHitNextDay: ChangeDay(DayNext, ReloadAlways); break;
    case kHitPreviousDay: ChangeDay(DayPrevious, ReloadAlways); break;
    case kHitToday: ChangeDay(DayToday, ReloadAlways); break;
    default: break;
    }
}

}  // namespace

int HitTest(int x, int y) {
    for (const HitRow& row : kHitOrder) {
        if (Inside(row.rect(), x, y)) return row.code;
    }
    return kHitNothing;
}

int LineAtPoint(int x, int y) {
    // While a new day loads the old day's lines keep their rectangles but
    // are not drawn: a tap there must not open the old day's item.
    if (!agendaList.built) return -1;
    for (int i = 0; i < agendaList.lineCount; ++i) {
        if (Inside(LineRectAt(&agendaList, i), x, y)) return i;
    }
    return -1;
}

bool PointInDayLabel(int x, int y) {
    RECT label = agendaList.dayLabelRect;
    OffsetRect(&label, agendaList.surfaceOrigin.x, agendaList.surfaceOrigin.y);
    return Inside(label, x, y);
}

void OnPenDown(HWND window, int x, int y) {
    SetTimer(window, IDT_INACTIVITY, InactivityPeriod(), nullptr);
    if (DatePickerOpen()) {
        OnPenDownWithPicker(x, y);
        return;
    }
    if (Inside(DateTextRect(), x, y)) {
        OpenDatePicker(window);
        return;
    }
    ActOnHit(window, HitTest(x, y), x, y);
}
