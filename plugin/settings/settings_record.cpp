/*
 * Defines the eight registry blocks as byte ranges of Settings, and the defaults ResetSettings
 * writes. The block offsets are contiguous, each one starting where the last ends, and the
 * static_assert checks that their sizes sum to the record size, so copying every block covers each
 * byte once. ResetSettings runs four group helpers that write disjoint fields. ResetColors is also
 * callable alone to reset just the Colors block.
 */
#include "plugin/settings/settings_record.h"

// Worked offsets: Colors starts at 0 + 68 = 68 and ends at 155, and NoItems starts at 248 and ends
// at 251. The offsets must agree with the offsetof asserts in the header.
const SettingsBlock kSettingsBlocks[kSettingsBlockCount] = {
    {u"Content", 0, 68},    {u"Colors", 68, 88},    {u"Appointments", 156, 20}, {u"View", 176, 12},
    {u"Addtl", 188, 12},    {u"Internal", 200, 20}, {u"TimeStat", 220, 28},     {u"NoItems", 248, 4},
};

static_assert(68 + 88 + 20 + 12 + 12 + 20 + 28 + 4 == sizeof(Settings), "the blocks cover the record");

// Only a plain byte offset is added. The block must come from kSettingsBlocks for the pointer to
// stay inside the record.
BYTE* SettingsBlockBytes(Settings* record, const SettingsBlock& block) {
    return reinterpret_cast<BYTE*>(record) + block.offset;
}

const BYTE* SettingsBlockBytes(const Settings* record, const SettingsBlock& block) {
    return reinterpret_cast<const BYTE*>(record) + block.offset;
}

// Writes every word of the Colors block, reserved words included. The status bar colours live in
// TimeStat and are reset with that block instead.
void ResetColors(Settings* r) {
    r->backgroundCurrentDay = 0xFFFFFF;
    r->backgroundOtherDays = 0xFFFFFF;
    r->backgroundWeekends = 0xFFFFFF;
    r->dayBoxBkgdCurrentDay = 0x996600;
    r->dayBoxBkgdOtherDays = 0xCC0066;
    r->dayBoxBkgdWeekends = 0x000080;
    r->dayBoxTextCurrentDay = 0xFFFFFF;
    r->dayBoxTextOtherDays = 0xFFFFFF;
    r->dayBoxTextWeekends = 0xFFFFFF;
    r->moreItemsIconCurrentDay = 0x000000;
    r->moreItemsIconOtherDays = 0x000000;
    r->moreItemsIconWeekends = 0x000000;
    r->reservedColors48 = 0xC0C0C0;
    r->appointmentColor = 0x000000;
    r->allDayAppointmentColor = 0x000000;
    r->datedTaskColor = 0xFF0000;
    r->birthdayColor = 0x0000FF;
    r->undatedTaskColor = 0x008000;
    r->overdueTaskColor = 0x6600CC;
    r->reservedColors76[0] = r->reservedColors76[1] = r->reservedColors76[2] = 0;
}

namespace {

// Sets all seventeen Content fields.
void ResetContent(Settings* r) {
    r->showAppointments = 1;
    r->showTasks = 1;
    r->showBirthdays = 1;
    r->appointmentsFirst = 1;
    r->showUndatedTasks = 1;
    r->linesToDisplay = 8;
    r->iconTaskPriority = 1;
    r->iconAllDay = 1;
    r->iconRecurring = 1;
    r->hidePrivate = 0;
    r->showSpanningTasks = 1;
    r->iconPrivate = 1;
    r->iconReminder = 1;
    r->iconCategories = 0;
    r->showOverdueTasks = 1;
    r->showOverdueDueDate = 1;
    r->iconOverdueTask = 1;
}

void ResetAppointmentsAndView(Settings* r) {
    r->dragStartHour = 6;
    r->dragEndHour = 22;
    r->halfHourCreation = 0;
    r->pastItalic = 1;
    r->pastStrikethrough = 0;
    r->autoResetDay = 1;
    r->inactivityMinutes = 3;
    r->reservedView8 = 1;
    r->iconsInTextColor = 0;
    r->reservedAddtl4 = 0;
    r->showWeekNumber = 1;
}

// Setting lastOptionsPage to 0 makes a reset sheet open on its first page.
void ResetInternalAndTimeStatus(Settings* r) {
    r->reservedInternal0 = 45;
    r->reservedInternal4 = 95;
    r->reservedInternal8[0] = r->reservedInternal8[1] = 0;
    r->lastOptionsPage = 0;
    r->showTimeStatusBar = 0;
    r->statusBarLineColor = 0x000000;
    r->statusBarAllDayColor = 0xC68200;
    r->statusBarFreeMorningColor = 0xFFFFFF;
    r->statusBarBusyMorningColor = 0x8400E7;
    r->statusBarFreeAfternoonColor = 0xFFFFFF;
    r->statusBarBusyAfternoonColor = 0xFF0000;
}

}  // namespace

// The helpers write disjoint fields, so their order does not change the result.
void ResetSettings(Settings* record) {
    ResetContent(record);
    ResetColors(record);
    ResetAppointmentsAndView(record);
    ResetInternalAndTimeStatus(record);
}
