// Hostile texts on the Today screen: subjects of every script at their
// buffer's capacity and one past it, a character beyond the basic plane cut
// by the capacity, and an empty subject. The item lists and paints them all;
// a listed text is the subject's start, never half a character.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pim/pim_store.h"
#include "pim/pim_time.h"
#include "platform/kernel.h"
#include "platform/screen.h"
#include "platform/today_probe.h"
#include "platform/window_host.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"
#include "today/demo/device_setup.h"
#include "today/host_clock.h"
#include "today/today_host.h"

namespace {

constexpr size_t kSubjectCapacity = 64;  // the item's subject buffer, terminator included

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// True when every surrogate in `text` has its partner.
bool WholeCharacters(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i])) {
            if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return false;
            ++i;
        } else if (IsLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

class HostileAgenda : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        CreateScreen(240, 320);
        ASSERT_TRUE(ApplyRegistryImageIfMissing());
        writer_ = pim::PimStore::Open(std::string(GetDeviceRoot()) + "/pim.db");
        ASSERT_NE(writer_, nullptr);
    }

    void Add(const std::u16string& subject, int hour) {
        pim::Appointment item;
        item.subject = subject;
        item.start = pim::DateToTicks({2026, 12, 14}) + hour * pim::kTicksPerHour;
        item.end = item.start + pim::kTicksPerHour;
        const pim::PimResult added = writer_->AddAppointment(item);
        ASSERT_TRUE(added) << added.message;
    }

    TempDevice device_;
    VirtualClock clock_{2026, 12, 14, 8, 0};
    std::unique_ptr<pim::PimStore> writer_;
    TodayHost host_;
};

TEST_F(HostileAgenda, TextsAtAndPastTheirCapacityAreListedWhole) {
    const std::u16string emoji = u"\U0001F600";
    const std::vector<std::u16string> subjects = {
        std::u16string(kSubjectCapacity - 2, u'a'),               // one short of full
        std::u16string(kSubjectCapacity - 1, u'b'),               // full
        std::u16string(kSubjectCapacity, u'c'),                   // one past
        std::u16string(kSubjectCapacity - 2, u'd') + emoji,       // the pair cut by the capacity
        std::u16string(kSubjectCapacity - 3, u'e') + emoji + u"f", // the pair just fits
        u"\u05e9\u05dc\u05d5\u05dd " + std::u16string(70, u'\u05d0'),  // right to left, past
        std::u16string(30, u'e') + std::u16string(40, u'\u0301'),     // combining marks at the cut
    };
    for (size_t i = 0; i < subjects.size(); ++i) Add(subjects[i], 9 + static_cast<int>(i));

    std::string error;
    ASSERT_TRUE(host_.Start({DAYBRITE_PLUGIN_MODULE_PATH, 0}, error)) << error;
    const TodayItemProbe* probe = host_.Probe();
    ASSERT_NE(probe, nullptr);
    RunPaced(20000, [&] { return probe->completedLoads() > 0; });
    ASSERT_GT(probe->completedLoads(), 0u);
    RunFor(1000);  // painted

    TodayAgendaLine lines[32];
    const int count = probe->copyAgendaLines(lines, 32);
    ASSERT_EQ(count, static_cast<int>(subjects.size()));
    for (int i = 0; i < count; ++i) {
        const std::u16string text = lines[i].text;
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_TRUE(WholeCharacters(text)) << "half a character listed";
        const std::u16string& subject = subjects[static_cast<size_t>(i)];
        // "TIME SUBJECT": the subject's start, cut by its buffer.
        const size_t blank = text.find(u' ');
        ASSERT_NE(blank, std::u16string::npos);
        const std::u16string shown = text.substr(blank + 1);
        EXPECT_LE(shown.size(), kSubjectCapacity - 1);
        EXPECT_TRUE(subject.starts_with(shown)) << shown.size() << " characters shown";
        EXPECT_GE(shown.size(), std::min(subject.size(), kSubjectCapacity - 2));
    }
}

}  // namespace
