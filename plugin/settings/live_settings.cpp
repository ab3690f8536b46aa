/*
 * Keeps the live Settings record behind one mutex, and the options working copy as a separate
 * function-local static. ReloadLiveSettings loads into a copy of the live record and swaps it in
 * whole under the lock, while each accessor locks only for its single read, so readers see either
 * the old record or the new one. Most accessors are one-line wrappers over ReadLive, a
 * pointer-to-member read. AppointmentsFirst and InactivityPeriod derive their results from stored
 * fields. SettingsColorSlot maps colour indexes to fields of any record, and LiveSettingsColor
 * applies that map to the live record.
 */
#include "plugin/settings/live_settings.h"

#include <mutex>

#include "plugin/settings/settings_store.h"

namespace {

// The live record is replaced whole under this lock; a reader holds it only
// for the copy of one field, so a reload never shows a half-reset record.
std::mutex liveMutex;
Settings liveRecord{};  // zeroed at load, like every field before the first reload

// Copies one field out while holding the lock, so the read never overlaps the whole-record
// assignment in ReloadLiveSettings.
template <typename Field>
DWORD ReadLive(Field Settings::*field) {
    std::lock_guard<std::mutex> lock(liveMutex);
    return liveRecord.*field;
}

}  // namespace

LONG ReloadLiveSettings() {
    // Start from the current record: ResetSettings leaves ShowNoItemsText
    // alone, so a missing "NoItems" keeps the previous value.
    Settings fresh = LiveSettingsSnapshot();
    // LoadSettings runs without the lock, so readers wait only for the assignment below, not for
    // the load.
    LONG result = LoadSettings(&fresh);
    std::lock_guard<std::mutex> lock(liveMutex);
    liveRecord = fresh;
    return result;
}

Settings LiveSettingsSnapshot() {
    std::lock_guard<std::mutex> lock(liveMutex);
    return liveRecord;
}

// Zero-initialised on first use. It takes no lock because only the window thread touches it.
Settings& OptionsWorkingCopy() {
    static Settings workingCopy{};
    return workingCopy;
}

DWORD ShowAppointments() { return ReadLive(&Settings::showAppointments); }
DWORD ShowTasks() { return ReadLive(&Settings::showTasks); }
DWORD ShowBirthdays() { return ReadLive(&Settings::showBirthdays); }
DWORD ShowUndatedTasks() { return ReadLive(&Settings::showUndatedTasks); }
DWORD LinesToDisplay() { return ReadLive(&Settings::linesToDisplay); }
DWORD IconTaskPriority() { return ReadLive(&Settings::iconTaskPriority); }
DWORD IconAllDay() { return ReadLive(&Settings::iconAllDay); }
DWORD IconRecurring() { return ReadLive(&Settings::iconRecurring); }
DWORD HidePrivate() { return ReadLive(&Settings::hidePrivate); }
DWORD ShowSpanningTasks() { return ReadLive(&Settings::showSpanningTasks); }
DWORD IconPrivate() { return ReadLive(&Settings::iconPrivate); }
DWORD IconReminder() { return ReadLive(&Settings::iconReminder); }
DWORD IconCategories() { return ReadLive(&Settings::iconCategories); }
DWORD ShowOverdueTasks() { return ReadLive(&Settings::showOverdueTasks); }
DWORD ShowOverdueDueDate() { return ReadLive(&Settings::showOverdueDueDate); }
DWORD IconOverdueTask() { return ReadLive(&Settings::iconOverdueTask); }
DWORD DragStartHour() { return ReadLive(&Settings::dragStartHour); }
DWORD DragEndHour() { return ReadLive(&Settings::dragEndHour); }
DWORD HalfHourCreation() { return ReadLive(&Settings::halfHourCreation); }
DWORD PastItalic() { return ReadLive(&Settings::pastItalic); }
DWORD PastStrikethrough() { return ReadLive(&Settings::pastStrikethrough); }
DWORD AutoResetDay() { return ReadLive(&Settings::autoResetDay); }
DWORD IconsInTextColor() { return ReadLive(&Settings::iconsInTextColor); }
DWORD ShowWeekNumber() { return ReadLive(&Settings::showWeekNumber); }
DWORD ShowTimeStatusBar() { return ReadLive(&Settings::showTimeStatusBar); }
DWORD ShowNoItemsText() { return ReadLive(&Settings::showNoItemsText); }

// Example: with showTasks 0 the result is 1 whatever appointmentsFirst holds; with both kinds at 1
// the stored order is returned.
DWORD AppointmentsFirst() {
    Settings live = LiveSettingsSnapshot();  // the three fields from one record
    if (live.showTasks == 0 || live.showAppointments == 0) return 1;
    return live.appointmentsFirst;
}

// Minutes become milliseconds, so the default of 3 gives 180000.
DWORD InactivityPeriod() { return ReadLive(&Settings::inactivityMinutes) * 60000u; }

// The table is in index order, not memory order. Index 12 is appointmentColor, 17 is
// statusBarLineColor from the TimeStat block, and 23 is overdueTaskColor. The reserved colour
// words have no index.
COLORREF* SettingsColorSlot(Settings* record, int index) {
    static constexpr COLORREF Settings::*kColors[kSettingsColorCount] = {
        &Settings::backgroundCurrentDay,    &Settings::backgroundOtherDays,       &Settings::backgroundWeekends,
        &Settings::dayBoxBkgdCurrentDay,    &Settings::dayBoxBkgdOtherDays,       &Settings::dayBoxBkgdWeekends,
        &Settings::dayBoxTextCurrentDay,    &Settings::dayBoxTextOtherDays,       &Settings::dayBoxTextWeekends,
        &Settings::moreItemsIconCurrentDay, &Settings::moreItemsIconOtherDays,    &Settings::moreItemsIconWeekends,
        &Settings::appointmentColor,        &Settings::allDayAppointmentColor,    &Settings::datedTaskColor,
        &Settings::birthdayColor,           &Settings::undatedTaskColor,          &Settings::statusBarLineColor,
        &Settings::statusBarAllDayColor,    &Settings::statusBarFreeMorningColor, &Settings::statusBarBusyMorningColor,
        &Settings::statusBarFreeAfternoonColor, &Settings::statusBarBusyAfternoonColor, &Settings::overdueTaskColor,
    };
    if (record == nullptr || index < 0 || index >= kSettingsColorCount) return nullptr;
    return &(record->*kColors[index]);
}

// The lock covers both the lookup and the read. An index outside 0..23 yields a null slot and so
// returns 0.
COLORREF LiveSettingsColor(int index) {
    std::lock_guard<std::mutex> lock(liveMutex);
    COLORREF* slot = SettingsColorSlot(&liveRecord, index);
    return slot != nullptr ? *slot : 0;
}
