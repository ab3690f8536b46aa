// FIXME: pen handling and the date picker are not built yet. Taps and drags
// do nothing; the gesture stays idle and the picker closed.
#include "plugin/input/date_picker.h"
#include "plugin/input/drag_drop.h"
#include "plugin/input/tap_handling.h"

int HitTest(int, int) { return kHitNothing; }
void OnPenDown(HWND, int, int) {}
void ScrollUp() {}
void ScrollDown() {}
bool ScrollToTop() { return false; }
bool ScrollToEnd() { return false; }

void OnPenMove(HWND, int, int) {}
void OnPenUp(HWND, int, int) {}

bool DatePickerOpen() { return false; }
void OpenDatePicker(HWND) {}
void CloseDatePicker() {}
void OnPenDownWithPicker(int, int) {}
