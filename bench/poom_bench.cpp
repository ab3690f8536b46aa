// Object-model costs: parsing restriction texts, and the plug-in's seven-day
// appointment query (sort, recurrences, restrict, walk) over a store of
// 10,000 appointments of which 500 are recurring series.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/device_store.h"
#include "pim/pim_store.h"
#include "platform/clock.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "platform/poom.h"
#include "poom/restriction.h"

namespace {

// Matches items that start no later than the end of 7 December 2002 and end no earlier than the
// start of 1 December, so anything that overlaps the week.
const std::u16string kWeek = u"[Start] <= \"12/7/2002 11:59 PM\" and [End] >= \"12/1/2002 12:00 AM\"";
// Matches incomplete tasks that start in the week or fall due in it. It also matches tasks that
// span the week with a due date before 1/1/4501, tasks due on or after 1/1/4501, and tasks that
// fell due before the week.
const std::u16string kTasks =
    u"(([StartDate] <= \"12/7/2002 11:59 PM\" and [StartDate] >= \"12/1/2002 12:00 AM\") or ([DueDate] <= "
    u"\"12/7/2002 11:59 PM\" and [DueDate] >= \"12/1/2002 12:00 AM\") or ([StartDate] < \"12/1/2002 12:00 AM\" and "
    u"[DueDate] > \"12/7/2002 11:59 PM\" and [DueDate] < \"1/1/4501 12:00 AM\") or ([DueDate] >= \"1/1/4501 12:00 "
    u"AM\") or ([DueDate] < \"12/1/2002 12:00 AM\")) and [Complete] = 0";

// Fixes the locale in which the restriction texts' dates are read and the zone the store converts
// with.
void SetUpLocale() {
    SetDeviceLocale("en-US");
    SetDeviceTimeZone("Europe/Berlin");
}

void BM_ParseRestriction(benchmark::State& state) {
    SetUpLocale();
    // Argument 0 parses the calendar week text and argument 1 the task text; ArgName labels the
    // argument "tasks".
    const std::u16string& text = state.range(0) == 0 ? kWeek : kTasks;
    auto folder = state.range(0) == 0 ? daybrite::poom::FolderKind::Calendar : daybrite::poom::FolderKind::Tasks;
    for (auto _ : state) {
        auto parsed = daybrite::poom::ParseRestriction(text, folder);
        if (!parsed.tree) state.SkipWithError("did not parse");
        benchmark::DoNotOptimize(parsed.tree);
    }
}
BENCHMARK(BM_ParseRestriction)->Arg(0)->Arg(1)->ArgName("tasks");

// A device root holding the large store, made once for the process.
class LargeStore {
public:
    LargeStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "daybrite-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        SetDeviceRoot(root_.c_str());
        SetUpLocale();
        auto store = OpenDeviceStore();
        // A fixed seed gives the same store on every run.
        std::mt19937 random(7);
        pim::Transaction transaction = store->BeginTransaction();
        // Two years of single appointments around the queried week, and
        // series that started up to a year before it.
        pim::PimTicks base = pim::LocalToUtc(pim::DateToTicks({2002, 1, 1}));
        for (int i = 0; i < 10000; ++i) {
            pim::Appointment item;
            item.subject = u"appointment " + pim::Utf8ToUtf16(std::to_string(i));
            // Every 20th item, 500 in all, is a series that starts within the first 335 days of
            // 2002, before the queried week. Half of the series are daily and half run on Monday,
            // Wednesday and Friday.
            bool series = i % 20 == 0;
            std::uint32_t day = random() % (series ? 335 : 730);
            std::uint32_t hour = 7 + random() % 11;
            // The base is local midnight on 1 January 2002 converted to UTC, plus a day from 0 to
            // 729 and an hour from 7 to 17.
            item.start = base + day * pim::kTicksPerDay + hour * pim::kTicksPerHour;
            item.end = item.start + pim::kTicksPerHour;
            if (series) item.rrule = i % 40 == 0 ? "FREQ=DAILY" : "FREQ=WEEKLY;BYDAY=MO,WE,FR";
            store->AddAppointment(item);
        }
        transaction.Commit();
    }
    ~LargeStore() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
};

void BM_SevenDayQuery(benchmark::State& state) {
    // The store is static, so it is built on the first run only and removed at process exit.
    static LargeStore store;
    CoInitializeEx(nullptr, 0);
    IPOutlookApp* app = nullptr;
    CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, reinterpret_cast<void**>(&app));
    app->Logon(0);
    IFolder* calendar = nullptr;
    app->GetDefaultFolder(olFolderCalendar, &calendar);
    INT loaded = 0;
    for (auto _ : state) {
        IPOutlookItemCollection* all = nullptr;
        calendar->get_Items(&all);
        // Sorting by start and including recurrences both happen before Restrict, so the
        // restricted collection holds each series' occurrences within the week.
        all->Sort(u"[Start]", VARIANT_FALSE);
        all->put_IncludeRecurrences(VARIANT_TRUE);
        IPOutlookItemCollection* week = nullptr;
        if (FAILED(all->Restrict(kWeek.c_str(), &week))) state.SkipWithError("restrict failed");
        week->Sort(u"[Start]", VARIANT_FALSE);
        loaded = 0;
        IDispatch* item = nullptr;
        // Item indexes are 1-based, and the walk stops at the first index the collection rejects.
        while (SUCCEEDED(week->Item(loaded + 1, &item))) {
            IAppointment* appointment = nullptr;
            item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&appointment));
            DATE start = 0, end = 0;
            BSTR subject = nullptr;
            appointment->get_Start(&start);
            appointment->get_End(&end);
            appointment->get_Subject(&subject);
            // Each item's start, end and subject are read, then the subject string and both
            // interfaces are released within the same pass.
            SysFreeString(subject);
            appointment->Release();
            item->Release();
            ++loaded;
        }
        week->Release();
        all->Release();
    }
    // Reports the item count of the last pass.
    state.counters["items"] = loaded;
    calendar->Release();
    app->Logoff();
    app->Release();
    CoUninitialize();
}
BENCHMARK(BM_SevenDayQuery)->Unit(benchmark::kMillisecond);

}  // namespace
