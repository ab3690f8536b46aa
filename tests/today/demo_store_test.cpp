// The demo device: a fresh device gets a store that shows each kind of line
// today and items on the rest of the week, the pictures and the demo settings;
// a device that has a store keeps it exactly as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_store.h"
#include "pim/pim_store.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"
#include "today/demo/demo_images.h"
#include "today/demo/demo_store.h"
#include "today/demo/device_setup.h"

namespace {

using pim::PimDate;
using pim::PimTicks;

// A Monday; the zone puts local midnight away from UTC midnight, so a time
// stored in the wrong frame lands on the wrong day.
constexpr PimDate kToday{2026, 12, 14};
// In Tokyo, at UTC+9, 10:30 local is 01:30 UTC on the same day, while local midnight is 15:00 UTC
// on the day before.
constexpr WORD kHour = 10;
constexpr WORD kMinute = 30;
constexpr const char* kZone = "Asia/Tokyo";

// Works through day counts, so month and year boundaries carry over; for example, 2026-12-14 plus
// 20 days is 2027-01-03.
PimDate AddDays(const PimDate& day, int days) {
    return pim::CivilFromDays(pim::DaysFromCivil(day.year, day.month, day.day) + days);
}

// A store that fails to open records a non-fatal failure and comes back null, so callers ASSERT on
// it.
std::unique_ptr<pim::PimStore> OpenStore() {
    pim::PimResult result;
    auto store = pim::PimStore::Open(DeviceStorePath(), &result);
    EXPECT_TRUE(store) << result.message;
    return store;
}

// Occurrences touching the local day `day`.
std::vector<pim::Appointment> OccurrencesOn(pim::PimStore& store, const PimDate& day) {
    // Both ends of the local day are converted to UTC. The range stops one tick before the next
    // local midnight, which keeps out an item that starts exactly at that midnight. A failed query
    // gives an empty list.
    PimTicks from = pim::LocalToUtc(pim::DateToTicks(day));
    PimTicks to = pim::LocalToUtc(pim::DateToTicks(AddDays(day, 1))) - 1;
    return store.QueryOccurrences(from, to).value_or(std::vector<pim::Appointment>{});
}

// Negative when a is earlier than b, and zero on the same day.
int CompareDays(const PimDate& a, const PimDate& b) {
    return static_cast<int>(pim::DaysFromCivil(a.year, a.month, a.day) - pim::DaysFromCivil(b.year, b.month, b.day));
}

struct DayCounts {
    int timed = 0, allDay = 0, spanning = 0, past = 0, recurring = 0, privateOnes = 0, reminded = 0, located = 0;
    int longest = 0;  // minutes
};

// now is 10:30 local on day, in local ticks, so it is compared with local end times. An all-day
// item longer than one day counts as spanning, and an item of exactly one day counts as all-day. A
// timed item that starts or ends on another local day is skipped entirely.
DayCounts CountAppointments(const std::vector<pim::Appointment>& items, const PimDate& day) {
    DayCounts counts;
    const PimTicks now = pim::DateToTicks(day) + (kHour * 60 + kMinute) * pim::kTicksPerMinute;
    for (const pim::Appointment& item : items) {
        if (item.allDay) {
            bool multiDay = item.end - item.start > pim::kTicksPerDay;
            (multiDay ? counts.spanning : counts.allDay)++;
            continue;
        }
        PimTicks start = pim::UtcToLocal(item.start), end = pim::UtcToLocal(item.end);
        if (pim::TicksToDate(start) != day || pim::TicksToDate(end) != day) continue;
        counts.timed++;
        // Past counts the items that have ended by 10:30 or exactly at 10:30.
        counts.past += end <= now;
        counts.recurring += item.IsRecurring();
        counts.privateOnes += item.sensitivity == pim::kSensitivityPrivate;
        counts.reminded += item.reminderSet;
        counts.located += !item.location.empty();
        counts.longest = std::max(counts.longest, static_cast<int>((end - start) / pim::kTicksPerMinute));
    }
    return counts;
}

// Gives an empty vector when the key or the value is missing, or when the value is larger than 256
// bytes. The type is ignored.
std::vector<BYTE> ReadPluginValue(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPluginRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    std::vector<BYTE> data(256);
    DWORD size = static_cast<DWORD>(data.size());
    LONG result = RegQueryValueExW(key, name, nullptr, nullptr, data.data(), &size);
    RegCloseKey(key);
    data.resize(result == ERROR_SUCCESS ? size : 0);
    return data;
}

// Gives 0 for an offset whose four bytes do not fit in the block, rather than reading past its
// end.
DWORD WordAt(const std::vector<BYTE>& block, size_t offset) {
    DWORD word = 0;
    if (offset + sizeof word <= block.size()) std::memcpy(&word, block.data() + offset, sizeof word);
    return word;
}

// False also when the device path cannot be mapped to a host path.
bool FileExists(const std::u16string& devicePath) {
    char host[4096];
    return DevicePathToHostPath(devicePath.c_str(), host, sizeof host) && std::filesystem::exists(host);
}

// Members are built in order, so the device root exists before the clock is set. Each test starts
// at 10:30 Tokyo time on kToday.
class TodayDemoStore : public ::testing::Test {
protected:
    TempDevice device_;
    VirtualClock clock_{static_cast<WORD>(kToday.year), static_cast<WORD>(kToday.month),
                        static_cast<WORD>(kToday.day), kHour, kMinute, kZone};
};

// Today must have four to six timed appointments, each kind at least once, and exactly one all-day
// and one spanning item.
TEST_F(TodayDemoStore, FreshDeviceShowsEveryKindOfAppointmentToday) {
    ASSERT_TRUE(SeedDemoStoreIfNew());
    auto store = OpenStore();
    ASSERT_TRUE(store);
    DayCounts today = CountAppointments(OccurrencesOn(*store, kToday), kToday);
    EXPECT_GE(today.timed, 4);
    EXPECT_LE(today.timed, 6);
    EXPECT_GE(today.past, 1) << "one is over by " << kHour << ":" << kMinute;
    EXPECT_GE(today.recurring, 1);
    EXPECT_GE(today.privateOnes, 1);
    EXPECT_GE(today.reminded, 1);
    EXPECT_GE(today.located, 1);
    EXPECT_GE(today.longest, 120) << "fills several quarter hours of the status bar";
    EXPECT_EQ(today.allDay, 1);
    EXPECT_EQ(today.spanning, 1);
}

// A completed task counts only when it is dated and due today. Incomplete undated tasks are
// counted and skip the date checks. A spanning task must start before today and be due after it.
TEST_F(TodayDemoStore, FreshDeviceHasTasksOfEveryKindAndOccasions) {
    ASSERT_TRUE(SeedDemoStoreIfNew());
    auto store = OpenStore();
    ASSERT_TRUE(store);
    int dueHigh = 0, low = 0, spanning = 0, overdue = 0, undated = 0, completeToday = 0;
    for (const pim::Task& task : store->ListTasks().value_or(std::vector<pim::Task>{})) {
        bool undatedTask = pim::IsNoDate(task.startDate) && pim::IsNoDate(task.dueDate);
        if (task.complete) {
            completeToday += !undatedTask && task.dueDate == kToday;
            continue;
        }
        dueHigh += task.dueDate == kToday && task.importance == pim::kImportanceHigh;
        low += task.importance == pim::kImportanceLow;
        undated += undatedTask;
        if (undatedTask) continue;
        overdue += CompareDays(task.dueDate, kToday) < 0;
        spanning += !pim::IsNoDate(task.startDate) && CompareDays(task.startDate, kToday) < 0 &&
                    CompareDays(task.dueDate, kToday) > 0;
    }
    EXPECT_GE(dueHigh, 1);
    EXPECT_GE(low, 1);
    EXPECT_GE(spanning, 1);
    EXPECT_GE(overdue, 1);
    EXPECT_GE(undated, 1);
    EXPECT_GE(completeToday, 1) << "a done task the item must not list";

    // Covers today and the next six days, seven in all.
    auto occasions = store->QueryOccasions(kToday, AddDays(kToday, 6)).value_or(std::vector<pim::OccasionHit>{});
    auto onToday = std::count_if(occasions.begin(), occasions.end(), [](auto& hit) { return hit.on == kToday; });
    auto anniversaries = std::count_if(occasions.begin(), occasions.end(),
                                       [](auto& hit) { return hit.occasion == pim::ContactOccasion::Anniversary; });
    EXPECT_GE(onToday, 1);
    EXPECT_GE(anniversaries, 1);
    EXPECT_GE(occasions.size(), 3u);
}

// Each of the next six days needs at least two occurrences. Today's occurrences plus its
// incomplete tasks that start or are due today must exceed eight.
TEST_F(TodayDemoStore, EveryDayOfTheWeekHasItemsAndTodayOverflowsEightLines) {
    ASSERT_TRUE(SeedDemoStoreIfNew());
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (int offset = 1; offset <= 6; ++offset) {
        SCOPED_TRACE("day +" + std::to_string(offset));
        EXPECT_GE(OccurrencesOn(*store, AddDays(kToday, offset)).size(), 2u);
    }
    auto todays = store->QueryTasks({kToday, kToday, pim::TaskDateMatch::StartOrDue, pim::Completion::Incomplete});
    ASSERT_TRUE(todays);
    EXPECT_GT(OccurrencesOn(*store, kToday).size() + todays->size(), 8u);
}

// Every category named on an appointment must exist in the store. Each store category needs a 9 by
// 12 picture named after it in the demo image folder.
TEST_F(TodayDemoStore, ItemCategoriesAreDeviceCategoriesWithValidPictures) {
    ASSERT_TRUE(SeedDemoStoreIfNew());
    auto store = OpenStore();
    ASSERT_TRUE(store);
    auto categories = store->ListCategories();
    ASSERT_TRUE(categories);
    ASSERT_FALSE(categories->empty());
    std::vector<std::u16string> used;
    for (auto& item : store->ListAppointments().value_or(std::vector<pim::Appointment>{})) {
        for (auto& name : pim::SplitCategories(item.categories)) used.push_back(name);
    }
    for (const std::u16string& name : used) {
        EXPECT_TRUE(store->FindCategory(name)) << pim::Utf16ToUtf8(name);
    }

    HDC dc = CreateCompatibleDC(nullptr);
    for (const pim::Category& category : *categories) {
        SCOPED_TRACE(pim::Utf16ToUtf8(category.name));
        std::u16string path = std::u16string(kDemoCategoryImageFolder) + u"\\" + category.name + u".bmp";
        HBITMAP bitmap = SHLoadDIBitmap(path.c_str());
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, 9);
        EXPECT_EQ(info.bmHeight, 12);
        // The corner is the item's mask colour; the glyph is something else.
        HGDIOBJ previous = SelectObject(dc, bitmap);
        // (0, 11) is the bottom-left pixel of the 12-row picture.
        EXPECT_EQ(GetPixel(dc, 0, 11), RGB(0, 255, 0));
        int ink = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 9; ++x) ink += GetPixel(dc, x, y) != RGB(0, 255, 0);
        }
        // At least 12 of the 108 pixels must be something other than the mask green.
        EXPECT_GE(ink, 12);
        // The previous object is reselected before the bitmap is deleted.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
}

// Odd width (rows need padding) and no symmetry, so a flipped, mirrored,
// unpadded or red/blue-swapped file reads back wrong.
TEST_F(TodayDemoStore, EncodedBitmapReadsBackPixelForPixel) {
    // Three pixels at 24 bits take 9 bytes, which BMP rows pad to 12. The two rows differ, so a
    // file read upside down also fails.
    const std::vector<std::vector<std::uint32_t>> rows = {
        {RGB(255, 0, 0), RGB(0, 0, 255), RGB(10, 20, 30)},
        {RGB(0, 255, 0), RGB(200, 100, 50), RGB(255, 255, 255)},
    };
    std::vector<std::uint8_t> bytes = EncodeBmp24(rows);
    char host[4096];
    // The file is written through the host path and loaded through the device path, so the mapping
    // between the two is exercised as well.
    ASSERT_TRUE(DevicePathToHostPath(u"\\odd.bmp", host, sizeof host));
    std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    HBITMAP bitmap = SHLoadDIBitmap(u"\\odd.bmp");
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(GetPixel(dc, x, y), rows[y][x]) << "at " << x << "," << y;
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The block is 17 words, or 68 bytes. Word 5 at offset 20 is LinesToDisplay and word 13 at offset
// 52 is IconCategories. Seeding must keep this block byte for byte and still write a 28-byte
// TimeStat, whose offset 8 holds the default 0xC68200.
TEST_F(TodayDemoStore, UserSettingsBlockIsKeptAndTheMissingOneWritten) {
    // A "Content" block the user set before the first run stays as it is.
    std::array<DWORD, 17> content{};
    content[5] = 5;  // LinesToDisplay
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPluginRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Content", 0, REG_BINARY, reinterpret_cast<const BYTE*>(content.data()),
                             sizeof content),
              ERROR_SUCCESS);
    RegCloseKey(key);

    ASSERT_TRUE(SeedDemoStoreIfNew());
    std::vector<BYTE> kept = ReadPluginValue(u"Content");
    ASSERT_EQ(kept.size(), sizeof content);
    EXPECT_EQ(WordAt(kept, 20), 5u);
    EXPECT_EQ(WordAt(kept, 52), 0u) << "IconCategories left as the user had it";
    std::vector<BYTE> timeStat = ReadPluginValue(u"TimeStat");
    ASSERT_EQ(timeStat.size(), 28u);
    EXPECT_EQ(WordAt(timeStat, 0), 1u) << "ShowTimeStatusBar";
    EXPECT_EQ(WordAt(timeStat, 8), 0xC68200u) << "default all-day colour";
}

// Without user settings, seeding writes a full 68-byte Content block with 12 lines and category
// icons turned on.
TEST_F(TodayDemoStore, FreshDeviceSettingsShowCategoryImagesOnTwelveLines) {
    ASSERT_TRUE(SeedDemoStoreIfNew());
    std::vector<BYTE> content = ReadPluginValue(u"Content");
    ASSERT_EQ(content.size(), 68u);
    EXPECT_EQ(WordAt(content, 20), 12u) << "LinesToDisplay";
    EXPECT_EQ(WordAt(content, 52), 1u) << "IconCategories";
}

// A device that already has a store keeps exactly its items, and gets none
// of the demo's pictures or settings.
TEST_F(TodayDemoStore, ExistingStoreIsLeftUntouched) {
    struct Case {
        const char* what;
        bool withTask;
    };
    for (const Case& c : {Case{"empty store", false}, Case{"store with one task", true}}) {
        SCOPED_TRACE(c.what);
        // This inner device replaces the fixture's as the root for the case and restores it when
        // the case ends.
        TempDevice device;
        {
            // The store is opened, and closed at the end of the block, before seeding, so the
            // store already exists when SeedDemoStoreIfNew runs.
            auto store = OpenStore();
            ASSERT_TRUE(store);
            if (c.withTask) {
                pim::Task task;
                task.subject = u"Imported task";
                task.dueDate = kToday;
                ASSERT_TRUE(store->AddTask(task));
            }
        }
        ASSERT_TRUE(SeedDemoStoreIfNew());
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->ListTasks()->size(), c.withTask ? 1u : 0u);
        EXPECT_TRUE(store->ListAppointments()->empty());
        EXPECT_TRUE(store->ListContacts()->empty());
        EXPECT_TRUE(store->ListCategories()->empty());
        EXPECT_FALSE(FileExists(kDemoCategoryImageFolder));
        EXPECT_TRUE(ReadPluginValue(u"TimeStat").empty());
        EXPECT_TRUE(ReadPluginValue(u"Content").empty());
    }
}

TEST_F(TodayDemoStore, SecondRunAddsNothing) {
    ASSERT_TRUE(SeedDemoStoreIfNew());
    // The change counters must be equal after a second seed, showing that nothing was added.
    auto before = OpenStore()->ReadChangeCounters();
    ASSERT_TRUE(SeedDemoStoreIfNew());
    EXPECT_EQ(OpenStore()->ReadChangeCounters(), before);
    std::error_code ignored;
    // Any file at the root whose name starts with ".pim-demo" fails the test. The error_code keeps
    // iteration from throwing.
    for (auto& entry : std::filesystem::directory_iterator(device_.path(), ignored)) {
        EXPECT_EQ(entry.path().filename().string().rfind(".pim-demo", 0), std::string::npos)
            << "left behind: " << entry.path();
    }
}

}  // namespace
