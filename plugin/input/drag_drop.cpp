// Pen moves and pen-up. A pressed header button dragged out of its
// rectangle becomes a drag with the platform's drag image; over the lines
// area the new-appointment drag shows its span in the feedback box. Lines
// never drag: a pressed line only opens on release.
#include "plugin/input/drag_drop.h"

#include "platform/imagelist.h"
#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/host/drag_images.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/input/drag_feedback.h"
#include "plugin/input/drag_time.h"
#include "plugin/input/gesture_state.h"
#include "plugin/input/open_item.h"
#include "plugin/input/press_release.h"
#include "plugin/input/tap_handling.h"
#include "plugin/render/layout.h"

namespace {

// The drag image's hot spot: the pen sits this many pixels right of and below the image's top-left
// corner.
constexpr int kDragHotSpotX = 15;
constexpr int kDragHotSpotY = 18;
// These index DragImageList: the new-appointment button drags image 0, the new-task button image
// 1.
constexpr int kAppointmentDragImage = 0;
constexpr int kTaskDragImage = 1;

// Stops a running auto-scroll once the pen leaves the arrow that started it. For example,
// direction -1 with the pen now over the lines gives a code other than kHitScrollUp, so the timer
// dies and the direction is cleared.
void StopAutoScrollOffArrow(HWND window, int code) {
    const bool leftArrow = (autoScrollDirection == -1 && code != kHitScrollUp) ||
                           (autoScrollDirection == 1 && code != kHitScrollDown);
    if (!leftArrow) return;
    KillTimer(window, IDT_AUTOSCROLL);
    autoScrollDirection = 0;
}

// Only the two header buttons can turn into drags; a pressed line never does.
bool IsButtonPress(DWORD type) { return type == kPressNewAppointment || type == kPressNewTask; }

void BeginDrag(HWND window, int x, int y) {
    int image = kTaskDragImage;
    if (gestureState.type == kPressNewAppointment) {
        // Zeroed times tell UpdateDragSpan and EndDrag that no span has been chosen yet.
        gestureState.startTime = SYSTEMTIME{};
        gestureState.endTime = SYSTEMTIME{};
        image = kAppointmentDragImage;
    }
    gestureState.state = kGestureDragging;
    ImageList_BeginDrag(DragImageList(), image, kDragHotSpotX, kDragHotSpotY);
    ImageList_DragEnter(window, x, y);
}

void ContinueDrag(HWND window, int code, int x, int y) {
    const bool overLines = code == kHitLinesArea;
    // The image is hidden outside the lines area, where a drop would do nothing.
    ImageList_DragShowNolock(overLines ? TRUE : FALSE);
    if (overLines && gestureState.type == kPressNewAppointment) {
        UpdateDragSpan(ChooseDragTime(x), y);
        DrawDragFeedback(window, gestureState.startTime, gestureState.endTime, agendaList.day);
    }
    ImageList_DragMove(x, y);
}

void EndDrag(HWND window, int code, int x, int y) {
    ImageList_EndDrag();
    ImageList_DragLeave(window);
    if (gestureState.type == kPressNewAppointment) {
        // Repaints the lines to cover the feedback box that was drawn straight onto the window.
        const RECT lines = LinesAreaRect();
        InvalidateRect(window, &lines, FALSE);
        repaintPending = true;
    }
    // A drop needs the pen both outside the button it pressed and over the lines; letting go on
    // the button itself is no drop.
    const bool dropped = PtInRect(&gestureState.pressRect, POINT{x, y}) == FALSE && code == kHitLinesArea;
    if (!dropped) return;
    // A pen that jumped onto the lines without a move there chose no span;
    // its all-zero times are no appointment.
    if (gestureState.type == kPressNewAppointment && gestureState.startTime.wYear == 0) return;
    // Capture is let go before the companion program is started.
    ReleaseCapture();
    if (gestureState.type == kPressNewTask) {
        RequestNewTask(agendaList.day, 0, 0);
    } else if (gestureState.type == kPressNewAppointment) {
        RequestNewAppointment(gestureState.startTime, gestureState.endTime, 0, 0);
    }
}

}  // namespace

void OnPenMove(HWND window, int x, int y) {
    const int code = HitTest(x, y);
    StopAutoScrollOffArrow(window, code);
    switch (gestureState.state) {
    case kGesturePressed:
        // A press still inside its rectangle, or a press on a line, stays a press and is settled
        // by ReleasePress at pen-up.
        if (PtInRect(&gestureState.pressRect, POINT{x, y}) || !IsButtonPress(gestureState.type)) return;
        BeginDrag(window, x, y);
        break;
    case kGestureDragging:
        ContinueDrag(window, code, x, y);
        break;
    default:
        break;
    }
}

void OnPenUp(HWND window, int x, int y) {
    // The auto-scroll timer stops on every pen-up, whatever the gesture was.
    KillTimer(window, IDT_AUTOSCROLL);
    const int code = HitTest(x, y);
    if (gestureState.state == kGesturePressed) {
        ReleasePress(x, y);
    } else if (gestureState.state == kGestureDragging) {
        EndDrag(window, code, x, y);
    }
    // Every pen-up ends the gesture, even one that was in neither phase.
    gestureState.state = kGestureIdle;
}
