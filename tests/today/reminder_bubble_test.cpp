// The reminder bubble over the Today window, on the virtual clock, reading
// the device's store.
#include <gtest/gtest.h>

#include "platform/device_store.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "today/today_fixture.h"

namespace {

constexpr COLORREF kBubbleFill = RGB(255, 250, 214);
constexpr ULONGLONG kMinute = 60000;

class ReminderBubbleTest : public TodayScreenTest {
protected:
    // A timed appointment today (the clock's zone is UTC) with a reminder.
    pim::Oid AddReminded(const std::u16string& subject, const char* start, int minutesBefore) {
        std::shared_ptr<pim::PimStore> store = OpenDeviceStore();
        EXPECT_TRUE(store);
        pim::Appointment item;
        item.subject = subject;
        item.start = pim::ParseLocalMinute(std::string("2026-12-14T") + start).value();
        item.end = item.start + 30 * pim::kTicksPerMinute;
        item.reminderSet = true;
        item.reminderMinutes = minutesBefore;
        EXPECT_TRUE(store->AddAppointment(item).ok());
        return item.oid;
    }

    void Pass(ULONGLONG milliseconds) {
        clock_.Advance(milliseconds);
        RunUntilIdle();
    }

    // A point inside the shown bubble, clear of its text.
    POINT Inside() {
        RECT rect{};
        GetWindowRect(today_.Bubble()->Window(), &rect);
        return {rect.right - 4, rect.bottom - 4};
    }

    void Tap(POINT at) {
        InjectPenDown(at.x, at.y);
        InjectPenUp(at.x, at.y);
        RunUntilIdle();
    }
};

TEST_F(ReminderBubbleTest, ShowsEachDueReminderUntilTappedAndNeverAgain) {
    AddReminded(u"Standup", "09:30", 15);
    AddReminded(u"Review", "09:40", 25);
    AddReminded(u"Lunch", "12:00", 10);
    ReminderBubble& bubble = *today_.Bubble();

    Pass(10 * kMinute);  // 09:10: nothing due yet
    EXPECT_EQ(bubble.Window(), nullptr);

    Pass(6 * kMinute);  // 09:16: both came due; the older is shown, one waits
    ASSERT_NE(bubble.Window(), nullptr);
    EXPECT_EQ(bubble.Waiting(), 1u);
    POINT inside = Inside();
    EXPECT_EQ(ComposeScreenFrame().At(inside.x, inside.y), kBubbleFill);

    // Another program in front hides the Today window and the bubble with it.
    ShowWindow(today_.Handle(), SW_HIDE);
    RunUntilIdle();
    EXPECT_NE(ComposeScreenFrame().At(inside.x, inside.y), kBubbleFill);
    ShowWindow(today_.Handle(), SW_SHOW);
    RunUntilIdle();
    EXPECT_EQ(ComposeScreenFrame().At(inside.x, inside.y), kBubbleFill);

    Tap(inside);
    ASSERT_NE(bubble.Window(), nullptr);
    EXPECT_EQ(bubble.Waiting(), 0u);
    Tap(inside);
    EXPECT_EQ(bubble.Window(), nullptr);
    EXPECT_NE(ComposeScreenFrame().At(inside.x, inside.y), kBubbleFill);

    Pass(30 * kMinute);  // 09:46: what was dismissed stays dismissed
    EXPECT_EQ(bubble.Window(), nullptr);
}

}  // namespace
