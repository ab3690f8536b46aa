// The pen gesture in progress, and the auto-scroll direction of a held
// scroll arrow. Window thread only.
#pragma once

#include "platform/types.h"

enum GesturePhase : DWORD {
    kGestureIdle = 0,
    kGesturePressed = 1,   // pen down on a button or a line, not dragged
    kGestureDragging = 2,  // a drag image is shown
};

enum GestureType : DWORD {
    kPressNone = 0,
    kPressNewAppointment = 1,
    kPressNewTask = 2,
    kPressTaskLine = 3,
    kPressAppointmentLine = 4,
    kPressRecurringTaskLine = 5,
};

struct GestureState {
    DWORD state;           // GesturePhase
    RECT pressRect;        // window coordinates
    DWORD type;            // GestureType
    DWORD oid;
    LONG isAppointment;
    SYSTEMTIME startTime;
    SYSTEMTIME endTime;
};

extern GestureState gestureState;

// -1 while an upward auto-scroll runs, +1 downward, 0 none.
extern LONG autoScrollDirection;
// True after scrolling up, false after scrolling down.
extern bool lastScrollUpward;
