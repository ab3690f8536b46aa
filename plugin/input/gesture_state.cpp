/*
 * Defines the shared pen state, which starts zeroed: idle, with no auto-scroll.
 */
#include "plugin/input/gesture_state.h"

GestureState gestureState;
LONG autoScrollDirection = 0;
bool lastScrollUpward = false;
