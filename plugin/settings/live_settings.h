// The two process-wide Settings records.
//
// The live record is what display and loading code reads, through the
// accessors below. Only ReloadLiveSettings changes it: it loads into a fresh
// record (starting from a copy of the current one, so ShowNoItemsText carries
// over when "NoItems" is missing) and then replaces the live record whole
// under a lock that every accessor takes for its one read. A loader thread
// reading fields while the window thread reloads therefore sees the old
// record or the new one, never one half reset. Before the first reload every
// field is 0.
//
// The options working copy belongs to the options sheet and the colour
// schemes (window thread only); it is loaded and saved with LoadSettings and
// SaveSettings, never published to the live record directly.
#pragma once

#include "platform/types.h"
#include "plugin/settings/settings_record.h"

// LoadSettings into a fresh record, then publish it. Returns LoadSettings'
// result; the record is published either way (defaults when the key failed).
LONG ReloadLiveSettings();
// A copy of the whole live record as it is now.
Settings LiveSettingsSnapshot();

// The options sheet's record. Zeroed at load; window thread only.
Settings& OptionsWorkingCopy();

// Live-record accessors: the 32-bit value as stored, not clamped.
DWORD ShowAppointments();
DWORD ShowTasks();
DWORD ShowBirthdays();
DWORD ShowUndatedTasks();
DWORD LinesToDisplay();
DWORD IconTaskPriority();
DWORD IconAllDay();
DWORD IconRecurring();
DWORD HidePrivate();
DWORD ShowSpanningTasks();
DWORD IconPrivate();
DWORD IconReminder();
DWORD IconCategories();
DWORD ShowOverdueTasks();
DWORD ShowOverdueDueDate();
DWORD IconOverdueTask();
DWORD DragStartHour();
DWORD DragEndHour();
DWORD HalfHourCreation();
DWORD PastItalic();
DWORD PastStrikethrough();
DWORD AutoResetDay();
DWORD IconsInTextColor();
DWORD ShowWeekNumber();
DWORD ShowTimeStatusBar();
DWORD ShowNoItemsText();
// 1 when either ShowTasks or ShowAppointments is 0 (one kind alone has no
// order), else AppointmentsFirst.
DWORD AppointmentsFirst();
// InactivityMinutes × 60000: the IDT_INACTIVITY period in milliseconds.
DWORD InactivityPeriod();

// Colour indexes, as GetColor uses them: 0..11 the four Colors triples
// (background, day box background, day box text, more-items mark; each
// current day, other days, weekends), 12..16 AppointmentColor to
// UndatedTaskColor, 17..22 StatusBarLineColor to StatusBarBusyAfternoonColor,
// 23 OverdueTaskColor.
constexpr int kSettingsColorCount = 24;
// The field behind colour `index` of `record`; null outside 0..23.
COLORREF* SettingsColorSlot(Settings* record, int index);
// Colour `index` of the live record; 0 outside 0..23.
COLORREF LiveSettingsColor(int index);
