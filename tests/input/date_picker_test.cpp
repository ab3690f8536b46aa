// The date picker from the date text: opened by a tap, stepped with its own
// fields and spin buttons, confirmed by a second tap on the date text and
// dismissed by a tap anywhere else.
#include <gtest/gtest.h>

#include "input/input_fixture.h"
#include "platform/date_picker.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/date_math.h"
#include "plugin/input/date_picker.h"
#include "plugin/render/layout.h"

namespace {

// Fixture for the date picker tests: it finds the picker among the agenda window's children and
// drives the picker's fields, spin buttons and the date text with injected taps.
class InputDatePicker : public InputTest {
protected:
    void TearDown() override {
        // Closes any picker a test left open, for instance when an ASSERT returned early, before
        // the base fixture tears the item down.
        CloseDatePicker();
        InputTest::TearDown();
    }
    // Walks the children of agendaList.window and returns the first one whose class is the
    // date-time picker, or nullptr when no picker exists.
    static HWND Picker() {
        HWND found = nullptr;
        EnumChildWindows(
            agendaList.window,
            [](HWND window, LPARAM out) -> BOOL {
                // A class name longer than 31 characters is cut short by GetClassNameW and then
                // simply fails to match.
                WCHAR name[32] = {};
                GetClassNameW(window, name, 32);
                if (wcscmp(name, DATETIMEPICK_CLASSW) != 0) return TRUE;
                *reinterpret_cast<HWND*>(out) = window;
                // Returning FALSE stops the enumeration at the first picker found; TRUE moves on
                // to the next child.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    // Taps the picker's field `field` (0 = first shown), then its up button `steps` times.
    void StepField(int field, int steps) {
        HWND picker = Picker();
        ASSERT_NE(picker, nullptr);
        RECT rect{};
        ASSERT_TRUE(
            SendMessageW(picker, DTM_GETFIELDRECT, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(&rect)));
        TapInPicker(picker, rect);
        // Confirms that the tap selected the wanted field, so the spin taps that follow step that
        // field and not another.
        ASSERT_EQ(SendMessageW(picker, DTM_GETSELECTEDFIELD, 0, 0), field);
        SendMessageW(picker, DTM_GETSPINRECT, 1, reinterpret_cast<LPARAM>(&rect));
        // The spin rectangle replaces the field rectangle in `rect`, and each tap at its centre
        // steps the selected field by one.
        for (int i = 0; i < steps; ++i) TapInPicker(picker, rect);
    }
    void TapInPicker(HWND picker, const RECT& client) {
        POINT at = Centre(client);
        // Field and spin rectangles are in the picker's client coordinates, so the centre is
        // mapped to screen coordinates before it is tapped.
        ClientToScreen(picker, &at);
        Tap(at.x, at.y);
    }
    // The same tap opens the picker when it is closed and confirms the picked day when it is open.
    void TapDateText() {
        const POINT at = Centre(DateTextRect());
        Tap(at.x, at.y);
    }
};

TEST_F(InputDatePicker, ConfirmingAStepSelectsTheNewDayAndAsksForIt) {
    Start({});
    TapDateText();
    ASSERT_TRUE(DatePickerOpen());
    ASSERT_NE(Picker(), nullptr);
    RECT placed{};
    GetWindowRect(Picker(), &placed);
    EXPECT_EQ(placed.left, 33);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right - placed.left, 163);
    // The three fields are month, day and year under en-US, so field 1 is the day and field 2 is
    // the year.
    EXPECT_EQ(SendMessageW(Picker(), DTM_GETFIELDCOUNT, 0, 0), 3);

    StepField(1, 3);  // en-US: month, day, year; the day goes 14 -> 17
    TapDateText();
    EXPECT_FALSE(DatePickerOpen());
    EXPECT_EQ(Picker(), nullptr);
    SYSTEMTIME day = SelectedDay();
    EXPECT_EQ(day.wDay, 17);
    EXPECT_EQ(day.wMonth, 12);
    // Shows that confirming also moved the listed day of the agenda, not only the selected date.
    EXPECT_TRUE(IsSameDay(&agendaList.day, &day)) << "the agenda asks for the new day";
}

TEST_F(InputDatePicker, TheDateTextWithoutAChangeOrATapElsewhereKeepsTheDay) {
    Start({Task(u"Report")});
    struct Row {
        const char* what;
        bool stepYear;
        bool confirm;
    };
    const Row rows[] = {
        {"no change, date text tapped", false, true},
        {"year changed, lines tapped", true, false},
    };
    // Both rows run on one fixture, one after the other, and each row ends with the picker closed,
    // so the next row opens it anew.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TapDateText();
        ASSERT_TRUE(DatePickerOpen());
        if (row.stepYear) StepField(2, 1);
        if (row.confirm) {
            TapDateText();
        } else {
            // Three pixels above the bottom of the lines area lies outside both the picker and the
            // date text, which dismisses the picker without confirming.
            Tap(100, LinesAreaRect().bottom - 3);
        }
        EXPECT_FALSE(DatePickerOpen());
        SYSTEMTIME day = SelectedDay();
        EXPECT_EQ(day.wYear, 2026);
        EXPECT_EQ(day.wDay, 14);
        // A built count still at 1 means neither closing asked for the day to be loaded again.
        EXPECT_EQ(agendaList.built, 1u) << "no reload";
    }
}

TEST_F(InputDatePicker, WhileOpenTheInactivityTimerKeepsThePickedDay) {
    EditSettings([](Settings& s) {
        s.inactivityMinutes = 1;
        s.autoResetDay = 1;
    });
    Start({});
    RunFor(5000);  // past the start-up reload, which selects today
    const POINT next = Centre(HeaderButtonRect(kNextDayButton));
    // Steps the selection from the 14th to the 15th, so a return to today would show up as the
    // 14th.
    Tap(next.x, next.y);
    TapDateText();
    // Three minutes is well past the one-minute inactivity period, yet the open picker holds the
    // return to today off.
    RunFor(3 * 60000);
    SYSTEMTIME day = SelectedDay();
    EXPECT_EQ(day.wDay, 15) << "no return to today while the picker is open";
    Tap(100, LinesAreaRect().bottom - 3);
    // Once the picker is dismissed, 61 s is just past the one-minute period, so the selection
    // returns to today, the 14th.
    RunFor(61000);
    day = SelectedDay();
    EXPECT_EQ(day.wDay, 14);
}

TEST_F(InputDatePicker, APickerOpenWhenTheItemWentDoesNotOutliveIt) {
    Start({});
    TapDateText();
    ASSERT_TRUE(DatePickerOpen());
    // Destroys the item while its picker is still open; the picker state must end with it.
    DestroyWindow(item_);
    RunUntilIdle();
    EXPECT_FALSE(DatePickerOpen()) << "the return-to-today timers of a new item must not be held off";
}

}  // namespace
