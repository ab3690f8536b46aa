// The colours of the live settings record by colour index.
#pragma once

#include "platform/types.h"

// Indexes used by painting.
enum ColorIndex : int {
    kColorDayBoxBackground = 3,   // + day type offset: 3 today, 4 weekday, 5 weekend
    kColorDayBoxText = 6,         // 6, 7, 8
    kColorMoreItems = 9,          // 9, 10, 11
    kColorAppointment = 12,
    kColorAllDayAppointment = 13,
    kColorDatedTask = 14,
    kColorBirthday = 15,
    kColorUndatedTask = 16,
    kColorStatusBarLine = 17,
    kColorStatusBarAllDay = 18,
    kColorStatusBarFreeMorning = 19,
    kColorStatusBarBusyMorning = 20,
    kColorStatusBarFreeAfternoon = 21,
    kColorStatusBarBusyAfternoon = 22,
    kColorOverdueTask = 23,
};

// 0 (black) for an index outside 0..23.
COLORREF GetColor(int index);
