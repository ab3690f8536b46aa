/*
 * Keeps one file-local selected date: each getter reads it, and each setter either overwrites it
 * whole or steps it by a day through AddDays.
 */
#include "plugin/calendar/selected_date.h"

#include "platform/kernel.h"
#include "plugin/calendar/date_math.h"

namespace {

// Value-initialised to all zeros, so it holds no real date until SelectToday or SetSelectedDate
// runs.
SYSTEMTIME selectedDate{};

}  // namespace

void GetSelectedDate(SYSTEMTIME* out) {
    if (out != nullptr) *out = selectedDate;
}

WORD GetSelectedDay() { return selectedDate.wDay; }
WORD GetSelectedMonth() { return selectedDate.wMonth; }
WORD GetSelectedYear() { return selectedDate.wYear; }

void SelectToday() { GetLocalTime(&selectedDate); }

void SetSelectedDate(const SYSTEMTIME* date) {
    if (date != nullptr) selectedDate = *date;
}

void SelectNextDay() { AddDays(&selectedDate, 1); }
void SelectPreviousDay() { AddDays(&selectedDate, -1); }
