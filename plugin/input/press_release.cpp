/*
 * Finishes a press begun at pen-down: the pen-up point is tested against the rectangle stored
 * then, and only a lift inside it starts a program or opens an item.
 */
#include "plugin/input/press_release.h"

#include "platform/window.h"
#include "plugin/input/gesture_state.h"
#include "plugin/input/launch_program.h"
#include "plugin/input/open_item.h"

void ReleasePress(int x, int y) {
    const bool inside = PtInRect(&gestureState.pressRect, POINT{x, y}) != FALSE;
    // Idle is set before the inside test, so a lift outside the rectangle also ends the gesture.
    gestureState.state = kGestureIdle;
    if (!inside) return;
    switch (gestureState.type) {
    case kPressNewTask:
        ReleaseCapture();
        StartProgram(kTasksProgram);
        break;
    case kPressNewAppointment:
        ReleaseCapture();
        StartProgram(kCalendarProgram);
        break;
    case kPressTaskLine:
    case kPressAppointmentLine:
    case kPressRecurringTaskLine:
        ReleaseCapture();
        // isAppointment serves as OpenItem's kind: 1 for an appointment line, 0 for a task line,
        // recurring or not. startTime is the agenda day stored at the press.
        OpenItem(gestureState.oid, static_cast<DWORD>(gestureState.isAppointment), 0, 0, &gestureState.startTime);
        break;
    default:
        break;
    }
}
