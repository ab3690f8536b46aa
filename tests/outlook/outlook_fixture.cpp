/*
 * Implements the OutlookFixture helpers. SetUp fixes the locale and time zone, opens the device
 * store, reloads the live settings and clears the loader delay; TearDown stops the threads,
 * empties the agenda stores and checks that no connection or object-model object is left. The Add
 * helpers turn local wall-clock times into store values and write through test_pim. Request builds
 * a LoadRequest through the same SetLoadRequest the window uses and copies it back, and
 * BeginLoad/EndLoad take StoreLock around the connection as a load does.
 */
#include "outlook/outlook_fixture.h"

#include "platform/device_store.h"
#include "pim/pim_time.h"
#include "platform/clock.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "platform/poom.h"
#include "platform/window_host.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/settings/live_settings.h"
#include "support/pim_items.h"
#include "plugin/settings/settings_store.h"

namespace {

// Date ticks plus hour and minute give a floating local time, which pim::LocalToUtc turns into the
// UTC ticks the store keeps.
pim::PimTicks LocalTicks(LocalTime t) {
    const pim::PimTicks floating = pim::DateToTicks({t.year, t.month, t.day}) + t.hour * pim::kTicksPerHour +
                                   t.minute * pim::kTicksPerMinute;
    return pim::LocalToUtc(floating);
}

}  // namespace

// Hour, minute and weekday stay zero; callers that need a time set it themselves.
SYSTEMTIME Day(int year, int month, int day) {
    SYSTEMTIME out = {};
    out.wYear = static_cast<WORD>(year);
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(day);
    return out;
}

void OutlookFixture::SetUp() {
    ASSERT_TRUE(SetDeviceLocale("en-US"));
    ASSERT_TRUE(SetDeviceTimeZone("Europe/Berlin"));
    pim::PimResult result;
    store_ = OpenDeviceStore(&result);
    ASSERT_TRUE(store_) << result.message;
    ReloadLiveSettings();
    // Tests such as the loader-thread ones raise the per-item pause, so each test starts from no
    // pause.
    SetLoaderDelay(0);
}

void OutlookFixture::TearDown() {
    // Threads stop before ClearStores(LoadAll) so no load writes into the stores while they are
    // emptied; restoring en-US undoes tests that switch locale.
    StopLoaderThreads();
    ClearStores(LoadAll);
    EXPECT_EQ(ConnectionUseCount(), 0);
    EXPECT_EQ(PoomLiveObjectCount(), 0) << "object model objects left unreleased";
    SetDeviceLocale("en-US");
}

pim::Oid OutlookFixture::AddAppointment(const std::u16string& subject, LocalTime start, LocalTime end,
                                        const std::string& rrule) {
    return test_pim::AddTimedAppointment(*store_, subject, LocalTicks(start), LocalTicks(end), rrule);
}

pim::Oid OutlookFixture::AddAllDay(const std::u16string& subject, int year, int month, int day, int days) {
    return test_pim::AddAllDayAppointment(*store_, subject, year, month, day, days);
}

pim::Oid OutlookFixture::AddTask(const std::u16string& subject, pim::PimDate start, pim::PimDate due, bool complete) {
    return test_pim::AddTask(*store_, subject, start, due, complete);
}

pim::Oid OutlookFixture::AddContact(const std::u16string& first, const std::u16string& last, pim::PimDate birthday,
                                    pim::PimDate anniversary) {
    return test_pim::AddContact(*store_, first, last, birthday, anniversary);
}



LoadRequest OutlookFixture::Request(SYSTEMTIME first, int days, int mask) {
    SYSTEMTIME last = first;
    // AddDays normalises across month ends; with the default 7 days, Day(2002, 12, 1) gives a last
    // day of December 7.
    AddDays(&last, days - 1);
    // The mask is both keep and load mask, and with no window there is nothing to post to.
    SetLoadRequest(&first, &last, mask, mask, nullptr, 0, 0, 0);
    return CopyLoadRequest();
}

void OutlookFixture::SaveRecord(const Settings& settings) {
    ASSERT_EQ(SaveSettings(&settings), ERROR_SUCCESS);
    ReloadLiveSettings();
}

// The lock is taken before Connect and, in EndLoad, released after Disconnect, so the connection
// is used only under StoreLock.
void OutlookFixture::BeginLoad() {
    EnterCriticalSection(StoreLock());
    ASSERT_TRUE(Connect());
}

void OutlookFixture::EndLoad() {
    Disconnect();
    LeaveCriticalSection(StoreLock());
}

// Subjects come in store order; callers that run alongside loader threads take StoreLock around
// this.
std::vector<std::u16string> OutlookFixture::AppointmentSubjects() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < AppointmentCount(); ++i) out.emplace_back(AppointmentAt(i)->subject);
    return out;
}

std::vector<std::u16string> OutlookFixture::TaskSubjects() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < TaskCount(); ++i) out.emplace_back(TaskAt(i)->subject);
    return out;
}

// Each round waits up to 20 ms for queue work, then dispatches everything queued before testing
// `done` again.
bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        WaitForQueueWork(20);
        RunUntilIdle();
    }
    return true;
}
