// A week of Today screen on the virtual clock: the store changes every so
// often (through its own connection, as another program would), the day
// turns over at midnight, the stylus taps the item, and the device sleeps
// and wakes. After every simulated day the platform's live windows, GDI
// objects, handles, registry keys and COM objects are what they were after
// the first load, and the agenda lists that day's items, not another's.
// DAYBRITE_LONG_RUN_CHANGE_MINUTES sets how often the store changes (120
// by default; a few minutes makes the full run).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pim/pim_store.h"
#include "pim/pim_time.h"
#include "pim/utf.h"
#include "platform/kernel.h"
#include "platform/live_objects.h"
#include "platform/screen.h"
#include "platform/today_probe.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"
#include "today/demo/device_setup.h"
#include "today/host_clock.h"
#include "today/today_host.h"

// How gtest prints the counts when they differ.
void PrintTo(const LiveObjectCounts& c, std::ostream* out) {
    *out << "windows " << c.windows << ", GDI objects " << c.gdiObjects << ", handles " << c.kernelHandles
         << ", registry keys " << c.registryKeys << ", COM objects " << c.comObjects;
}

namespace {

constexpr int kDays = 7;
constexpr ULONGLONG kMinute = 60 * 1000;
constexpr ULONGLONG kLoadPatienceMs = 20000;

int ChangeMinutes() {
    const char* text = std::getenv("DAYBRITE_LONG_RUN_CHANGE_MINUTES");
    const int minutes = text ? std::atoi(text) : 0;
    return minutes > 0 ? minutes : 120;
}

class LongRun : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        CreateScreen(240, 320);
        ASSERT_TRUE(ApplyRegistryImageIfMissing());  // no pause between items
        writer_ = pim::PimStore::Open(std::string(GetDeviceRoot()) + "/pim.db");
        ASSERT_NE(writer_, nullptr);
        std::string error;
        ASSERT_TRUE(host_.Start({DAYBRITE_PLUGIN_MODULE_PATH, 0}, error)) << error;
        probe_ = host_.Probe();
        ASSERT_NE(probe_, nullptr);
        ASSERT_TRUE(AwaitLoadAfter(0));
    }

    // Runs the clock on, timer by timer and waiting out the loader's threads
    // at each step, until the item has completed a load after the `before`th.
    bool AwaitLoadAfter(DWORD before) {
        RunPaced(kLoadPatienceMs, [&] { return probe_->completedLoads() > before; });
        return probe_->completedLoads() > before;
    }

    // An appointment from the current hour to the end of the current day
    // (the device zone is UTC), so it is still listed at the day's end.
    void ChangeStore(const std::string& subject) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        pim::Appointment item;
        item.subject = pim::Utf8ToUtf16(subject);
        const pim::PimTicks midnight = pim::DateToTicks({now.wYear, now.wMonth, now.wDay});
        item.start = midnight + now.wHour * pim::kTicksPerHour;
        item.end = midnight + pim::kTicksPerDay - pim::kTicksPerMinute;
        const pim::PimResult added = writer_->AddAppointment(item);
        ASSERT_TRUE(added) << added.message;
    }

    // The live counts once they hold still: worker threads come and go
    // with each load.
    LiveObjectCounts QuietCounts() {
        LiveObjectCounts last = GetLiveObjectCounts();
        for (int steady = 0; steady < 10;) {
            RunFor(100);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const LiveObjectCounts now = GetLiveObjectCounts();
            steady = now == last ? steady + 1 : 0;
            last = now;
        }
        return last;
    }

    std::vector<std::string> AgendaTexts() const {
        TodayAgendaLine lines[64];
        const int count = probe_->copyAgendaLines(lines, 64);
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) texts.push_back(pim::Utf16ToUtf8(lines[i].text));
        return texts;
    }

    TempDevice device_;
    VirtualClock clock_{2026, 12, 14, 0, 30};
    std::unique_ptr<pim::PimStore> writer_;
    TodayHost host_;
    const TodayItemProbe* probe_ = nullptr;
};

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const auto& t : texts)
        if (t.find(text) != std::string::npos) return true;
    return false;
}

int LocalMinuteOfDay() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wHour * 60 + now.wMinute;
}

TEST_F(LongRun, AWeekOfChangesTapsAndSleepLeavesNothingBehindAndListsEachDay) {
    const int every = ChangeMinutes();
    RECT item{};
    GetWindowRect(host_.ItemWindow(), &item);
    LiveObjectCounts baseline;
    std::string yesterdaysLast;
    for (int day = 0; day < kDays; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        bool slept = false;
        std::string last;
        // From 00:30 until 23:00, a change every `every` minutes.
        for (int change = 0; LocalMinuteOfDay() < 23 * 60; ++change) {
            const DWORD loads = probe_->completedLoads();
            last = "d" + std::to_string(day) + "c" + std::to_string(change);
            ChangeStore(last);
            ASSERT_TRUE(AwaitLoadAfter(loads)) << "no reload after " << last;
            if (change % 3 == 0) {
                // A tap on the item's last row, where no line is.
                InjectPenDown(item.left + 5, item.bottom - 2);
                InjectPenUp(item.left + 5, item.bottom - 2);
                RunUntilIdle();
            }
            if (!slept && LocalMinuteOfDay() >= 12 * 60) {
                SuspendFor(30 * kMinute);  // asleep over lunch, then awake again
                slept = true;
            }
            RunFor(static_cast<ULONGLONG>(every) * kMinute);
        }
        const std::vector<std::string> texts = AgendaTexts();
        std::string listed;
        for (const auto& t : texts) listed += t + " | ";
        EXPECT_TRUE(Contains(texts, last)) << "the day's last change is not listed: " << listed;
        if (!yesterdaysLast.empty()) {
            EXPECT_FALSE(Contains(texts, yesterdaysLast)) << "yesterday is listed: " << listed;
        }
        yesterdaysLast = last;
        // The first day settles what a quiet item holds; every later day
        // must end with the same.
        if (day == 0) {
            baseline = QuietCounts();
        } else {
            EXPECT_EQ(QuietCounts(), baseline);
        }
        RunFor(static_cast<ULONGLONG>(24 * 60 + 30 - LocalMinuteOfDay()) * kMinute);  // to 00:30
    }
}

}  // namespace
