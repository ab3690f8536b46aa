// The Settings record: every user option in one 252-byte record of 32-bit
// words, persisted as eight registry blocks that are copied byte for byte.
//
// The layout is the registry format, so fields never move: each block's
// offset and size are fixed below and checked at compile time. Reserved words
// are kept and written back with their defaults; nothing reads them.
// ResetSettings sets every field that has a default (ShowNoItemsText has
// none and keeps what it held).
#pragma once

#include <cstddef>

#include "platform/types.h"

struct Settings {
    // "Content", offset 0, 68 bytes.
    DWORD showAppointments;
    DWORD showTasks;
    DWORD showBirthdays;
    DWORD appointmentsFirst;
    DWORD showUndatedTasks;
    DWORD linesToDisplay;
    DWORD iconTaskPriority;
    DWORD iconAllDay;
    DWORD iconRecurring;
    DWORD hidePrivate;
    DWORD showSpanningTasks;
    DWORD iconPrivate;
    DWORD iconReminder;
    DWORD iconCategories;
    DWORD showOverdueTasks;
    DWORD showOverdueDueDate;
    DWORD iconOverdueTask;
    // "Colors", offset 68, 88 bytes.
    COLORREF backgroundCurrentDay;
    COLORREF backgroundOtherDays;
    COLORREF backgroundWeekends;
    COLORREF dayBoxBkgdCurrentDay;
    COLORREF dayBoxBkgdOtherDays;
    COLORREF dayBoxBkgdWeekends;
    COLORREF dayBoxTextCurrentDay;
    COLORREF dayBoxTextOtherDays;
    COLORREF dayBoxTextWeekends;
    COLORREF moreItemsIconCurrentDay;
    COLORREF moreItemsIconOtherDays;
    COLORREF moreItemsIconWeekends;
    DWORD reservedColors48;
    COLORREF appointmentColor;
    COLORREF allDayAppointmentColor;
    COLORREF datedTaskColor;
    COLORREF birthdayColor;
    COLORREF undatedTaskColor;
    COLORREF overdueTaskColor;
    DWORD reservedColors76[3];
    // "Appointments", offset 156, 20 bytes.
    DWORD dragStartHour;
    DWORD dragEndHour;
    DWORD halfHourCreation;
    DWORD pastItalic;
    DWORD pastStrikethrough;
    // "View", offset 176, 12 bytes.
    DWORD autoResetDay;
    DWORD inactivityMinutes;
    DWORD reservedView8;
    // "Addtl", offset 188, 12 bytes.
    DWORD iconsInTextColor;
    DWORD reservedAddtl4;
    DWORD showWeekNumber;
    // "Internal", offset 200, 20 bytes.
    DWORD reservedInternal0;
    DWORD reservedInternal4;
    DWORD reservedInternal8[2];
    DWORD lastOptionsPage;
    // "TimeStat", offset 220, 28 bytes.
    DWORD showTimeStatusBar;
    COLORREF statusBarLineColor;
    COLORREF statusBarAllDayColor;
    COLORREF statusBarFreeMorningColor;
    COLORREF statusBarBusyMorningColor;
    COLORREF statusBarFreeAfternoonColor;
    COLORREF statusBarBusyAfternoonColor;
    // "NoItems", offset 248, 4 bytes.
    DWORD showNoItemsText;
};

static_assert(sizeof(Settings) == 252);
static_assert(offsetof(Settings, showAppointments) == 0);
static_assert(offsetof(Settings, linesToDisplay) == 20);
static_assert(offsetof(Settings, hidePrivate) == 36);
static_assert(offsetof(Settings, iconOverdueTask) == 64);
static_assert(offsetof(Settings, backgroundCurrentDay) == 68);
static_assert(offsetof(Settings, dayBoxBkgdCurrentDay) == 80);
static_assert(offsetof(Settings, moreItemsIconWeekends) == 112);
static_assert(offsetof(Settings, reservedColors48) == 116);
static_assert(offsetof(Settings, appointmentColor) == 120);
static_assert(offsetof(Settings, overdueTaskColor) == 140);
static_assert(offsetof(Settings, reservedColors76) == 144);
static_assert(offsetof(Settings, dragStartHour) == 156);
static_assert(offsetof(Settings, pastStrikethrough) == 172);
static_assert(offsetof(Settings, autoResetDay) == 176);
static_assert(offsetof(Settings, reservedView8) == 184);
static_assert(offsetof(Settings, iconsInTextColor) == 188);
static_assert(offsetof(Settings, showWeekNumber) == 196);
static_assert(offsetof(Settings, reservedInternal0) == 200);
static_assert(offsetof(Settings, lastOptionsPage) == 216);
static_assert(offsetof(Settings, showTimeStatusBar) == 220);
static_assert(offsetof(Settings, statusBarBusyAfternoonColor) == 244);
static_assert(offsetof(Settings, showNoItemsText) == 248);

// One registry value: the record bytes [offset, offset + size).
struct SettingsBlock {
    LPCWSTR valueName;
    size_t offset;
    DWORD size;
};
constexpr size_t kSettingsBlockCount = 8;
// In load and save order: Content, Colors, Appointments, View, Addtl,
// Internal, TimeStat, NoItems.
extern const SettingsBlock kSettingsBlocks[kSettingsBlockCount];

BYTE* SettingsBlockBytes(Settings* record, const SettingsBlock& block);
const BYTE* SettingsBlockBytes(const Settings* record, const SettingsBlock& block);

// Every field with a default gets it; ShowNoItemsText is left as it is.
void ResetSettings(Settings* record);
// The "Colors" block alone: its twelve day colours, five item colours,
// OverdueTaskColor and the reserved words.
void ResetColors(Settings* record);
