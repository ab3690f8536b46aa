// The agenda rebuild on the data-ready message, over full stores: 192
// appointments, 192 tasks and 256 birthday entries, all on or around the
// listed day, with the category filter on and the time status bar marked.
// Target: BuildAgenda under 1 ms median.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/device_store.h"
#include "pim/pim_store.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/settings_store.h"
#include "support/temp_device.h"
#include "plugin/agenda/build_agenda.h"

namespace {

// Builds a 2024 SYSTEMTIME. The value-initialised fields (weekday, seconds, milliseconds) stay
// zero, so At(3, 14, 10) is 14 March 2024 10:00:00.000.
SYSTEMTIME At(int month, int day, int hour = 0, int minute = 0) {
    SYSTEMTIME out{};
    out.wYear = 2024;
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(day);
    out.wHour = static_cast<WORD>(hour);
    out.wMinute = static_cast<WORD>(minute);
    return out;
}

// lstrcpynW writes at most capacity - 1 characters plus the terminator, so longer text is cut off
// rather than run past the buffer.
void Copy(WCHAR* out, int capacity, const std::u16string& text) { lstrcpynW(out, text.c_str(), capacity); }

void FillAppointments() {
    for (int i = 0; i < AppointmentCapacity; ++i) {
        auto* record = new AppointmentRecord;
        record->oid = 1000 + i;
        Copy(record->subject, SubjectCapacity, u"Planning meeting " + std::u16string(1, u'A' + i % 26));
        Copy(record->location, LocationCapacity, u"Room " + std::u16string(1, u'0' + i % 10));
        // Spreads the starts over 840 minutes in 7-minute steps. For example, i = 100 gives 700,
        // so 17:40 to 18:40, and the largest value, 839, gives 19:59 to 20:59, all on 14 March.
        const int minute = (i * 7) % (14 * 60);
        record->start = At(3, 14, 6 + minute / 60, minute % 60);
        record->end = At(3, 14, 7 + minute / 60, minute % 60);
        if (i % 16 == 0) record->start = At(3, 13, 20);  // over the day's edge
        // Every 24th record is all-day, and it is marked with -1 rather than 1.
        record->allDay = i % 24 == 0 ? -1 : 0;
        // Two records in three carry Business and Personal, which the constructor toggles on; the
        // third carries only Holiday.
        Copy(record->categories, CategoriesCapacity, i % 3 ? u"Business, Personal" : u"Holiday");
        AppendAppointment(record);
    }
}

void FillTasks() {
    for (int i = 0; i < TaskCapacity; ++i) {
        auto* record = new TaskRecord;
        record->oid = 5000 + i;
        Copy(record->subject, SubjectCapacity, u"Follow up " + std::u16string(1, u'a' + i % 26));
        // Cycles the importance through 0, 1 and 2.
        record->importance = i % 3;
        switch (i % 4) {
        case 0: record->startDate = record->dueDate = At(3, 14); break;               // due on the day
        case 1: record->startDate = At(3, 1), record->dueDate = At(3, 30); break;     // spanning
        case 2: record->startDate = At(2, 1), record->dueDate = At(3, 1); break;      // overdue
        default: record->startDate = record->dueDate = NoDate; break;                 // undated
        }
        // Odd records carry Personal and even ones Business, so every task names a toggled
        // category.
        Copy(record->categories, CategoriesCapacity, i % 2 ? u"Personal" : u"Business, Family");
        AppendTask(record);
    }
    // The store is sorted once, after all appends, rather than on each insert.
    SortTaskStore();
}

void FillContacts() {
    for (int i = 0; i < ContactCapacity; ++i) {
        auto* record = new ContactRecord;
        record->oid = 9000 + i;
        // Even i gives an anniversary and odd i a birthday, all dated 14 March in years 1950 to
        // 2009.
        record->occasion = i % 2 ? OccasionBirthday : OccasionAnniversary;
        record->date = At(3, 14);
        record->date.wYear = static_cast<WORD>(1950 + i % 60);
        Copy(record->name, NameCapacity, u"Ann Lee");
        Copy(record->spouse, SpouseCapacity, u"Bob Lee");
        AppendContact(record);
    }
}

// The device, the settings and the categories for the whole run.
struct AgendaBench {
    // The steps run in this order: locale and store, then the categories, then the settings saved
    // and reloaded into the live copy, then the categories loaded and toggled, then the three
    // stores filled. Last, the list is set to its day and its kind order is computed, and
    // BuildAgenda then uses both.
    AgendaBench() {
        SetDeviceLocale("en-US");
        pim::PimResult result;
        store = OpenDeviceStore(&result);
        for (const char16_t* name : {u"Business", u"Family", u"Holiday", u"Personal", u"Travel"})
            store->AddCategory(name);
        Settings settings{};
        ResetSettings(&settings);
        settings.showTimeStatusBar = 1;
        SaveSettings(&settings);
        ReloadLiveSettings();
        LoadCategories();
        ToggleCategory(0);  // Business
        ToggleCategory(3);  // Personal
        FillAppointments();
        FillTasks();
        FillContacts();
        InitAgendaList(&agendaList);
        // The day is 14 March 2024, and the second time is 10:00 on that day.
        SetAgendaDay(&agendaList, At(3, 14), At(3, 14, 10), 1);
        ComputeKindOrder(&agendaList);
    }
    ~AgendaBench() {
        // The list's lines are freed before the stores are cleared.
        FreeAgendaLines(&agendaList);
        ClearStores(LoadAll);
    }

    // It is declared before store, so it is built before the constructor body opens the store and
    // destroyed only after store is released.
    TempDevice device;
    std::shared_ptr<pim::PimStore> store;
};

void BM_BuildAgenda(benchmark::State& state) {
    AgendaBench bench;
    // The constructor turns the filter on, so argument 0 clears it afterwards and the build sees
    // every category.
    if (state.range(0) == 0) ClearCategoryFilter();
    for (auto _ : state) {
        BuildAgenda(&agendaList);
        benchmark::DoNotOptimize(agendaList.hitCount);
    }
    // Both counters report the last iteration's build. Every iteration rebuilds the same list from
    // unchanged stores.
    state.counters["lines"] = agendaList.lineCount;
    state.counters["hits"] = agendaList.hitCount;
}
// Argument: 1 with the category filter on, 0 without.
BENCHMARK(BM_BuildAgenda)->Arg(1)->Arg(0)->Repetitions(5)->DisplayAggregatesOnly()->Unit(benchmark::kMicrosecond);

}  // namespace
