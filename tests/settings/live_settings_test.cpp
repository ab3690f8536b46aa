// The live record: accessors, reloads, and reloads seen from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <utility>

#include "plugin/settings/live_settings.h"
#include "plugin/settings/settings_store.h"
#include "settings/settings_registry.h"
#include "support/temp_device.h"

namespace {

// Writes the first 68 bytes of a defaulted record as the plug-in's "Content" value. Only the four
// given fields differ from defaults, so each case starts from the same baseline.
void StoreContent(DWORD showAppointments, DWORD showTasks, DWORD appointmentsFirst, DWORD lines) {
    Settings record{};
    ResetSettings(&record);
    record.showAppointments = showAppointments;
    record.showTasks = showTasks;
    record.appointmentsFirst = appointmentsFirst;
    record.linesToDisplay = lines;
    WritePlugInValue(u"Content", REG_BINARY, &record, 68);
}

// The table pins the rule. With only one kind shown, or neither, the accessor reports 1 whatever
// is stored. With both shown it reports the stored flag, so {1,1,0} gives 0 and {1,1,1} gives 1.
TEST(LiveSettings, AppointmentsFirstIsOneWhenOnlyOneKindIsShown) {
    struct Case {
        DWORD showAppointments, showTasks, appointmentsFirst, expected;
    } const cases[] = {
        {0, 1, 0, 1},
        {1, 0, 0, 1},
        {0, 0, 0, 1},
        {1, 1, 0, 0},
        {1, 1, 1, 1},
    };
    // One device serves every case. Each case overwrites "Content" and reloads before reading, so
    // no case leans on the flag left by the previous one.
    TempDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "appointments " << c.showAppointments << " tasks " << c.showTasks
                                        << " first " << c.appointmentsFirst);
        // Lines stay at 8 in every case because only the three flags are under test.
        StoreContent(c.showAppointments, c.showTasks, c.appointmentsFirst, 8);
        ReloadLiveSettings();
        EXPECT_EQ(AppointmentsFirst(), c.expected);
    }
}

// Stores 10 minutes and expects the accessor to return 10 × 60 × 1000 = 600000.
TEST(LiveSettings, InactivityPeriodIsInMilliseconds) {
    TempDevice device;
    Settings record{};
    ResetSettings(&record);
    record.inactivityMinutes = 10;
    // The "View" value is the 12 bytes starting at autoResetDay. The expected 600000 relies on
    // inactivityMinutes lying within those bytes of the record.
    WritePlugInValue(u"View", REG_BINARY, &record.autoResetDay, 12);
    ReloadLiveSettings();
    EXPECT_EQ(InactivityPeriod(), 600000u);
}

TEST(LiveSettings, ShowNoItemsTextSurvivesAReloadWithoutItsValue) {
    TempDevice device;
    DWORD on = 1;
    WritePlugInValue(u"NoItems", REG_BINARY, &on, 4);
    ReloadLiveSettings();
    ASSERT_EQ(ShowNoItemsText(), 1u);

    // With the value deleted, the reload keeps the 1 loaded before. Only an explicit stored 0,
    // written next, turns the text off.
    DeletePlugInValue(u"NoItems");
    ReloadLiveSettings();
    EXPECT_EQ(ShowNoItemsText(), 1u);

    DWORD off = 0;
    WritePlugInValue(u"NoItems", REG_BINARY, &off, 4);
    ReloadLiveSettings();
    EXPECT_EQ(ShowNoItemsText(), 0u);
}

// No value is stored before the reload, so the expected colours are the defaults. Indexes -1 and
// 24, just outside 0..23, both return 0.
TEST(LiveSettings, ColorIndexesFollowGetColorsOrder) {
    TempDevice device;
    ReloadLiveSettings();
    struct Case {
        int index;
        COLORREF expected;
    } const cases[] = {
        {0, 0xFFFFFF},    // background, current day
        {3, 0x996600},    // day box background, current day
        {5, 0x000080},    // day box background, weekends
        {12, 0x000000},   // appointments
        {14, 0xFF0000},   // dated tasks
        {16, 0x008000},   // undated tasks
        {18, 0xC68200},   // status bar all-day
        {22, 0xFF0000},   // status bar busy afternoon
        {23, 0x6600CC},   // overdue tasks, last
        {-1, 0},
        {24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(LiveSettingsColor(c.index), c.expected);
    }
}

// Each pair ties a colour index to the field it must read, covering all 24 indexes from 0 to 23.
TEST(LiveSettings, EveryColourIndexReadsItsOwnField) {
    TempDevice device;
    const std::pair<int, COLORREF Settings::*> fields[] = {
        {0, &Settings::backgroundCurrentDay},       {1, &Settings::backgroundOtherDays},
        {2, &Settings::backgroundWeekends},         {3, &Settings::dayBoxBkgdCurrentDay},
        {4, &Settings::dayBoxBkgdOtherDays},        {5, &Settings::dayBoxBkgdWeekends},
        {6, &Settings::dayBoxTextCurrentDay},       {7, &Settings::dayBoxTextOtherDays},
        {8, &Settings::dayBoxTextWeekends},         {9, &Settings::moreItemsIconCurrentDay},
        {10, &Settings::moreItemsIconOtherDays},    {11, &Settings::moreItemsIconWeekends},
        {12, &Settings::appointmentColor},          {13, &Settings::allDayAppointmentColor},
        {14, &Settings::datedTaskColor},            {15, &Settings::birthdayColor},
        {16, &Settings::undatedTaskColor},          {17, &Settings::statusBarLineColor},
        {18, &Settings::statusBarAllDayColor},      {19, &Settings::statusBarFreeMorningColor},
        {20, &Settings::statusBarBusyMorningColor}, {21, &Settings::statusBarFreeAfternoonColor},
        {22, &Settings::statusBarBusyAfternoonColor}, {23, &Settings::overdueTaskColor},
    };
    // Each field its own colour, so a swap of any two indexes shows.
    Settings record{};
    ResetSettings(&record);
    // Blue is 0x40 + index, so index 0 stores RGB(0x10, 0x20, 0x40) and index 23 stores RGB(0x10,
    // 0x20, 0x57).
    for (const auto& [index, field] : fields) record.*field = RGB(0x10, 0x20, 0x40 + index);
    // SaveSettings writes the whole record, unlike StoreContent, so every colour field reaches the
    // store.
    ASSERT_EQ(SaveSettings(&record), ERROR_SUCCESS);
    ReloadLiveSettings();
    for (const auto& [index, field] : fields) EXPECT_EQ(LiveSettingsColor(index), RGB(0x10, 0x20, 0x40 + index)) << index;
}

TEST(LiveSettings, ReadersNeverSeeAHalfResetRecord) {
    TempDevice device;
    StoreContent(1, 1, 1, 12);
    ReloadLiveSettings();

    // Both stored states differ from the default of 8 lines: a reader that
    // ever sees 8 has seen a record between reset and read.
    std::atomic<bool> stop{false};
    std::atomic<int> wrongReads{0};
    // The reader spins until stop is set. Any value other than the two stored ones (12 or 20)
    // counts as a wrong read.
    std::thread reader([&] {
        while (!stop.load()) {
            DWORD lines = LinesToDisplay();
            if (lines != 12 && lines != 20) wrongReads.fetch_add(1);
        }
    });
    // Even i stores 20 and odd i stores 12, so every reload changes the value while the reader
    // keeps reading.
    for (int i = 0; i < 200; ++i) {
        StoreContent(1, 1, 1, i % 2 == 0 ? 20 : 12);
        ReloadLiveSettings();
    }
    // Stop is set before join so the reader leaves its loop; without it join would wait forever.
    stop.store(true);
    reader.join();
    EXPECT_EQ(wrongReads.load(), 0);
}

}  // namespace
