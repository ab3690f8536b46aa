// The date picker opened from the header's date text. While it is open the
// return-to-today timers do nothing.
#pragma once

#include "platform/types.h"

bool DatePickerOpen();
void OpenDatePicker(HWND window);
void CloseDatePicker();
// Every pen-down while the picker is open goes here instead.
void OnPenDownWithPicker(int x, int y);
