#include "today/demo/demo_settings.h"

#include <array>

#include "platform/registry.h"
#include "today/demo/device_setup.h"

namespace {

// The item's "Content" block (17 words, in record order) as it comes by
// default, except that category images are shown and there are lines enough
// for the demo day's appointments, tasks and birthday at once.
constexpr std::array<DWORD, 17> kContentBlock = {
    1,  // ShowAppointments
    1,  // ShowTasks
    1,  // ShowBirthdays
    1,  // AppointmentsFirst
    1,  // ShowUndatedTasks
    12,  // LinesToDisplay: 8 by default
    1,  // IconTaskPriority
    1,  // IconAllDay
    1,  // IconRecurring
    0,  // HidePrivate
    1,  // ShowSpanningTasks
    1,  // IconPrivate
    1,  // IconReminder
    1,  // IconCategories: off by default
    1,  // ShowOverdueTasks
    1,  // ShowOverdueDueDate
    1,  // IconOverdueTask
};

// The "TimeStat" block with the bar switched on and the default colours.
constexpr std::array<DWORD, 7> kTimeStatBlock = {
    1,         // ShowTimeStatusBar: off by default
    0x000000,  // StatusBarLineColor
    0xC68200,  // StatusBarAllDayColor
    0xFFFFFF,  // StatusBarFreeMorningColor
    0x8400E7,  // StatusBarBusyMorningColor
    0xFFFFFF,  // StatusBarFreeAfternoonColor
    0xFF0000,  // StatusBarBusyAfternoonColor
};

template <size_t N>
bool WriteBlockIfMissing(HKEY key, const char16_t* name, const std::array<DWORD, N>& block) {
    // Only a missing value is written: one that is there is the user's.
    DWORD size = 0;
    LONG present = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size);
    if (present != ERROR_FILE_NOT_FOUND) return present == ERROR_SUCCESS;
    return RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(block.data()),
                          static_cast<DWORD>(sizeof(DWORD) * N)) == ERROR_SUCCESS;
}

}  // namespace

bool ApplyDemoSettingsIfMissing() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPluginRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool written = WriteBlockIfMissing(key, u"Content", kContentBlock);
    written = WriteBlockIfMissing(key, u"TimeStat", kTimeStatBlock) && written;
    RegCloseKey(key);
    return written;
}
