// Keys and the wheel on the item's window: each does what its tap does, and
// nothing while the pen or the date picker has the item.
#include <gtest/gtest.h>

#include "input/input_fixture.h"
#include "platform/controls.h"
#include "platform/kernel.h"
#include "platform/today.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/input/date_picker.h"
#include "plugin/input/gesture_state.h"
#include "plugin/outlook/load_request.h"
#include "plugin/render/layout.h"

namespace {

// Fixture for the key and wheel tests: it sends keys and wheel turns straight to the item's window
// and snapshots what a change of day leaves behind.
class InputKeys : public InputTest {
protected:
    // Sent, not run until idle: what the key did is seen before the loader's
    // answer (on its own threads) can be processed.
    void Key(WPARAM virtualKey) { SendMessageW(item_, WM_KEYDOWN, virtualKey, 1); }
    void Wheel(int delta) {
        // The wheel distance goes in the high word as a signed short. For example, -WHEEL_DELTA
        // (-120) is sent as 0xFF88.
        SendMessageW(item_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
        RunUntilIdle();
    }
    // Changes the selected date directly, bypassing the item, so a key or a tap that follows
    // starts from a known day.
    static void SelectDaysAhead(int days) {
        SYSTEMTIME day;
        GetLocalTime(&day);
        AddDays(&day, days);
        SetSelectedDate(&day);
    }
    // What a change of day leaves behind.
    struct DayState {
        SYSTEMTIME selected;
        SYSTEMTIME listed;
        SYSTEMTIME rangeStart;
        SYSTEMTIME rangeEnd;
        LONG topLine;
        DWORD built;
    };
    // Captures the selected date, the listed day, the range of the last load request, the top line
    // and the built count, all at once, for comparing a key with a tap.
    static DayState State() {
        LoadRequest request = CopyLoadRequest();
        return {SelectedDay(), agendaList.day, request.rangeStart, request.rangeEnd, agendaList.topLine, agendaList.built};
    }
    static std::vector<AgendaLine> ManyLines(int count) {
        std::vector<AgendaLine> lines;
        for (int i = 0; i < count; ++i) lines.push_back(Task(u"Task"));
        return lines;
    }
};

// Turns IsSameDay's integer result into a bool so the EXPECTs read plainly.
bool SameDays(const SYSTEMTIME& a, const SYSTEMTIME& b) { return IsSameDay(&a, &b) != 0; }

TEST_F(InputKeys, LeftRightAndHomeDoWhatTheHeaderButtonsDo) {
    Start({});
    struct Row {
        const char* what;
        WPARAM key;
        int button;
    };
    const Row rows[] = {
        {"Right, the next-day arrow", VK_RIGHT, kNextDayButton},
        {"Left, the previous-day arrow", VK_LEFT, kPreviousDayButton},
        {"Home, the today button", VK_HOME, kTodayButton},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starting three days ahead makes every row change the day, including Home, which would do
        // nothing if the day were already today.
        SelectDaysAhead(3);
        Key(row.key);
        const DayState byKey = State();
        // Lets the key's pending load finish before the tap starts the same change from the same
        // day.
        RunUntilIdle();
        SelectDaysAhead(3);
        const POINT at = Centre(HeaderButtonRect(row.button));
        Tap(at.x, at.y);
        const DayState byTap = State();
        EXPECT_TRUE(SameDays(byKey.selected, byTap.selected));
        EXPECT_TRUE(SameDays(byKey.listed, byTap.listed)) << "the list names the new day at once";
        EXPECT_TRUE(SameDays(byKey.rangeStart, byTap.rangeStart)) << "seven days from it are asked for";
        EXPECT_TRUE(SameDays(byKey.rangeEnd, byTap.rangeEnd));
        EXPECT_EQ(byKey.topLine, byTap.topLine);
        // The snapshot was taken before any load could answer, so 0 shows that the old day's lines
        // were dropped at once.
        EXPECT_EQ(byKey.built, 0u) << "the old day's lines are gone";
    }
}

TEST_F(InputKeys, F5AsksForTheShownDayAgainAndOAsksTheTodayScreenForTheOptions) {
    Start({});
    SelectDaysAhead(2);
    const SYSTEMTIME shown = SelectedDay();
    // Set to 1 so that a reset to 0 shows F5 cleared the lines.
    agendaList.built = 1;
    // The last load request is not for the shown day yet, so the check after F5 proves that F5
    // asked for it.
    ASSERT_FALSE(SameDays(CopyLoadRequest().rangeStart, shown));
    Key(VK_F5);
    EXPECT_TRUE(SameDays(SelectedDay(), shown)) << "a reload keeps the day";
    EXPECT_EQ(agendaList.built, 0u) << "and asks for it anew";
    EXPECT_TRUE(SameDays(CopyLoadRequest().rangeStart, shown));

    Key('O');
    MSG message{};
    // The message is found in the Today window's queue, which shows that the item posted it rather
    // than sent it.
    EXPECT_TRUE(PeekMessageW(&message, today_, TODAYM_OPENITEMOPTIONS, TODAYM_OPENITEMOPTIONS, PM_REMOVE))
        << "the Today screen opens the options from its own loop";
}

TEST_F(InputKeys, NothingHappensWhileThePenOrThePickerHasTheItem) {
    Start(ManyLines(12));
    struct Row {
        const char* what;
        void (*hold)(HWND);
        void (*release)();
    };
    const Row rows[] = {
        {"a line pressed", [](HWND) { gestureState.state = kGesturePressed; }, [] { gestureState.state = kGestureIdle; }},
        {"the date picker open", [](HWND window) { OpenDatePicker(window); }, [] { CloseDatePicker(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const SYSTEMTIME before = SelectedDay();
        // Each row starts at the top, so a scroll by the wheel would show as a top line other than
        // 0.
        agendaList.topLine = 0;
        row.hold(item_);
        Key(VK_RIGHT);
        Key(VK_HOME);
        Wheel(-WHEEL_DELTA);
        EXPECT_TRUE(SameDays(SelectedDay(), before));
        EXPECT_EQ(agendaList.topLine, 0);
        // Releases the hold so the next row starts with the pen idle and the picker closed.
        row.release();
    }
}

TEST_F(InputKeys, AWheelNotchScrollsOneLineAsAnArrowTapAndPartsOfNotchesAddUp) {
    Start(ManyLines(12));  // 12 lines in 8 rows: the top line goes from 0 to 4
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(agendaList.topLine, 1);
    EXPECT_FALSE(lastScrollUpward);
    Wheel(-WHEEL_DELTA / 2);
    // The wheel distance adds up across calls, and a line scrolls only once a full WHEEL_DELTA has
    // built up.
    EXPECT_EQ(agendaList.topLine, 1) << "half a notch waits for the other half";
    Wheel(-WHEEL_DELTA / 2);
    EXPECT_EQ(agendaList.topLine, 2);
    Wheel(-10 * WHEEL_DELTA);
    EXPECT_EQ(agendaList.topLine, 4) << "stops at the end, as the arrow does";
    Wheel(-WHEEL_DELTA / 2);
    Wheel(WHEEL_DELTA / 2);
    // A turn in the other direction throws away the half notch collected so far.
    EXPECT_EQ(agendaList.topLine, 4) << "a turn back forgets the half notch down";
    Wheel(WHEEL_DELTA / 2);
    EXPECT_EQ(agendaList.topLine, 3) << "two halves up make one notch";
    EXPECT_TRUE(lastScrollUpward) << "the day label's next jump goes to the top";
    Wheel(3 * WHEEL_DELTA);
    EXPECT_EQ(agendaList.topLine, 0);
}

TEST_F(InputKeys, AKeyRestartsTheInactivityPeriodAsATapDoes) {
    EditSettings([](Settings& s) {
        s.inactivityMinutes = 1;
        s.autoResetDay = 1;
    });
    Start({});
    RunFor(5000);  // past the start-up reload, which selects today
    const SYSTEMTIME today = SelectedDay();
    // The step takes the selection off today; with a one-minute period, the return is due 60 s
    // after the last restart.
    Key(VK_RIGHT);
    RunFor(50000);
    Key('Q');  // not one of the item's keys: no restart
    // The restart comes at 50 s, so at 70 s the day is still stepped and at 111 s, 61 s after the
    // wheel, it is back to today.
    Wheel(WHEEL_DELTA);  // nothing to scroll, but the user is there
    RunFor(20000);
    EXPECT_FALSE(SameDays(SelectedDay(), today)) << "70 s after the step, 20 s after the wheel";
    RunFor(41000);
    EXPECT_TRUE(SameDays(SelectedDay(), today)) << "a full minute after the wheel";
}

}  // namespace
