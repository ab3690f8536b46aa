// The data layer against a large store: a seven-day load (appointments with
// recurring series, tasks, birthdays) and the birthday index scan, with no
// pause between items.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device_store.h"
#include "pim/pim_store.h"
#include "pim/pim_time.h"
#include "platform/clock.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/birthday_index.h"
#include "plugin/outlook/load_request.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/outlook/appointment_query.h"
#include "plugin/outlook/birthday_query.h"
#include "plugin/outlook/task_query.h"
#include "plugin/settings/live_settings.h"

namespace {

// The load device gets all appointments (the first RecurringSeries of them as series), the tasks
// and LoadContacts contacts. The index device gets IndexContacts contacts only.
constexpr int Appointments = 10000;
constexpr int RecurringSeries = 500;
constexpr int Tasks = 2000;
constexpr int LoadContacts = 1000;
constexpr int IndexContacts = 1024;

// A device root of its own, removed when the benchmark ends.
class BenchDevice {
public:
    BenchDevice() {
        std::string pattern = (std::filesystem::temp_directory_path() / "daybrite-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, and path_ is set only when it succeeds.
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~BenchDevice() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(path_, ignored);
    }
    void Use() const { SetDeviceRoot(path_.c_str()); }

private:
    std::string path_;
};

// Gives local time on the day daysFromRange after 3 March 2003, converted to UTC. For example,
// LocalTicks(0, 480) is 08:00 local on 3 March.
pim::PimTicks LocalTicks(int daysFromRange, int minuteOfDay) {
    return pim::LocalToUtc(pim::DateToTicks(pim::CivilFromDays(pim::DaysFromCivil(2003, 3, 3) + daysFromRange)) +
                           minuteOfDay * pim::kTicksPerMinute);
}

pim::PimDate DayFromRange(int days) { return pim::CivilFromDays(pim::DaysFromCivil(2003, 3, 3) + days); }

// Single appointments spread over two years around the range, and series of
// daily, weekly and monthly rules begun before it.
void AddAppointments(pim::PimStore& store) {
    static const char* const rules[] = {"FREQ=DAILY", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=MONTHLY;BYMONTHDAY=5",
                                        "FREQ=WEEKLY;INTERVAL=2", "FREQ=DAILY;COUNT=400"};
    for (int i = 0; i < Appointments; ++i) {
        pim::Appointment item;
        item.subject = u"Appointment " + pim::Utf8ToUtf16(std::to_string(i));
        item.location = u"Room 4";
        const bool series = i < RecurringSeries;
        // Series start 1 to 300 days before the range. Singles fall from 365 days before to 364
        // after; for example, i = 600 gives 22200 % 730 - 365 = -65.
        const int day = series ? -(i % 300) - 1 : (i * 37) % 730 - 365;
        // Starts run from 08:00 to 17:45 in quarter hours (i % 40 = 39 gives 480 + 585 = 1065
        // minutes), and each appointment lasts 45 minutes.
        item.start = LocalTicks(day, 8 * 60 + (i % 40) * 15);
        item.end = item.start + 45 * pim::kTicksPerMinute;
        // rules[i % 5] cycles the five rules over the 500 series, 100 each.
        if (series) item.rrule = rules[i % 5];
        store.AddAppointment(item);
    }
}

void AddTasks(pim::PimStore& store) {
    for (int i = 0; i < Tasks; ++i) {
        pim::Task item;
        item.subject = u"Task " + pim::Utf8ToUtf16(std::to_string(i));
        // Every tenth task is undated. The rest start from 200 days before to 199 after the range
        // and fall due 0 to 8 days later, and every third task is complete.
        item.startDate = i % 10 == 0 ? pim::kNoDate : DayFromRange((i * 13) % 400 - 200);
        item.dueDate = i % 10 == 0 ? pim::kNoDate : DayFromRange((i * 13) % 400 - 200 + i % 9);
        item.complete = i % 3 == 0;
        store.AddTask(item);
    }
}

void AddContacts(pim::PimStore& store, int count) {
    for (int i = 0; i < count; ++i) {
        pim::Contact item;
        item.firstName = u"First" + pim::Utf8ToUtf16(std::to_string(i));
        item.lastName = u"Last";
        // Days stop at 28 so that every month gets a valid date. Every fourth contact also has an
        // anniversary.
        item.birthday = {1940 + i % 60, 1 + i % 12, 1 + i % 28};
        if (i % 4 == 0) item.anniversary = {1970 + i % 30, 1 + (i / 12) % 12, 1 + i % 28};
        store.AddContact(item);
    }
}

void Fill(const BenchDevice& device, bool withItems, int contacts) {
    // Use comes first, so OpenDeviceStore opens this device's store.
    device.Use();
    std::shared_ptr<pim::PimStore> store = OpenDeviceStore();
    if (!store) std::abort();
    // All rows go in one transaction, and any failure aborts, so no benchmark runs against a
    // partly filled store.
    pim::Transaction batch = store->BeginTransaction();
    if (withItems) {
        AddAppointments(*store);
        AddTasks(*store);
    }
    AddContacts(*store, contacts);
    if (!batch.Commit()) std::abort();
}

struct Devices {
    BenchDevice load;
    BenchDevice index;
    Devices() {
        SetDeviceLocale("en-US");
        Fill(load, true, LoadContacts);
        Fill(index, false, IndexContacts);
        ReloadLiveSettings();
        SetLoaderDelay(0);
    }
};

Devices& SharedDevices() {
    // Built on the first call and shared by every benchmark; its folders are removed at process
    // exit.
    static Devices devices;
    return devices;
}

void BM_SevenDayLoad(benchmark::State& state) {
    SharedDevices().load.Use();
    // Settings are reloaded after switching devices so that they come from this device.
    ReloadLiveSettings();
    // Monday 3 March to Sunday 9 March 2003, written in SYSTEMTIME field order (year, month,
    // weekday, day). This is the week that LocalTicks counts from.
    SYSTEMTIME first = {2003, 3, 1, 3, 0, 0, 0, 0};
    SYSTEMTIME last = {2003, 3, 0, 9, 0, 0, 0, 0};
    SetLoadRequest(&first, &last, 7, 7, nullptr, 0, 0, 0);
    // The index is built before the loop, so only the load itself is timed.
    BuildBirthdayIndex();
    for (auto _ : state) RunLoad();
    // The counters show what the last load left in the stores, which ClearStores then empties.
    state.counters["appointments"] = AppointmentCount();
    state.counters["tasks"] = TaskCount();
    state.counters["birthdays"] = ContactCount();
    ClearStores(LoadAll);
}
BENCHMARK(BM_SevenDayLoad)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The three queries of a load one at a time, to see where a load's time goes.
template <void (*Query)(const LoadRequest&)>
void BM_Query(benchmark::State& state) {
    SharedDevices().load.Use();
    ReloadLiveSettings();
    SYSTEMTIME first = {2003, 3, 1, 3, 0, 0, 0, 0};
    SYSTEMTIME last = {2003, 3, 0, 9, 0, 0, 0, 0};
    SetLoadRequest(&first, &last, 7, 7, nullptr, 0, 0, 0);
    BuildBirthdayIndex();
    // The lock and the connection are taken once around the loop, so each iteration times one
    // query alone. They are released in reverse order.
    const LoadRequest request = CopyLoadRequest();
    EnterCriticalSection(StoreLock());
    Connect();
    for (auto _ : state) Query(request);
    Disconnect();
    LeaveCriticalSection(StoreLock());
    ClearStores(LoadAll);
}
BENCHMARK(BM_Query<QueryAppointments>)->Name("BM_QueryAppointments")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query<QueryTasks>)->Name("BM_QueryTasks")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Query<QueryBirthdays>)->Name("BM_QueryBirthdays")->Unit(benchmark::kMillisecond);

void BM_BuildBirthdayIndex(benchmark::State& state) {
    SharedDevices().index.Use();
    for (auto _ : state) BuildBirthdayIndex();
    // Counts the entries of the last build over the 1,024 contacts.
    state.counters["entries"] = BirthdayIndexCount();
}
BENCHMARK(BM_BuildBirthdayIndex)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
