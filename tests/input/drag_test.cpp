// Dragging the new-item buttons: the time scale, the span rules, the drag
// image and the feedback box, and what a drop hands to the companion.
#include <gtest/gtest.h>

#include "input/input_fixture.h"
#include "platform/imagelist.h"
#include "platform/screen.h"
#include "platform/window_host.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/date_math.h"
#include "plugin/input/drag_time.h"
#include "plugin/input/gesture_state.h"
#include "plugin/render/layout.h"

namespace {

// Compared byte for byte with a hand-off's endDate to show that a new task carries no end time.
constexpr SYSTEMTIME kNoTime{};

class InputDrags : public InputTest {
protected:
    // x at the middle of column `k` of `columns`.
    static int ColumnX(int k, int columns) {
        const RECT area = LinesAreaRect();
        const double width = static_cast<double>(area.right - area.left + 1) / columns;
        return area.left + static_cast<int>(width * k + width / 2);
    }
    // These points lie 5 px inside the top and bottom of the lines area. UpdateDragSpan treats a
    // point near the top as choosing the start and a point near the bottom as choosing the end.
    static int UpperY() { return LinesAreaRect().top + 5; }
    static int LowerY() { return LinesAreaRect().bottom - 5; }
};

// Reduces a time to "day hh:mm", so one string comparison checks the day and the time while
// ignoring the month, year and seconds.
std::string HourMinute(const SYSTEMTIME& t) {
    char text[64];
    snprintf(text, sizeof text, "%02u %02u:%02u", t.wDay, t.wHour, t.wMinute);
    return text;
}

TEST_F(InputDrags, TheLinesAreaIsCutIntoEqualColumnsOfTheDragHours) {
    Start({});
    struct Row {
        const char* what;
        DWORD first, last, halfHours;
        int columns;
        std::vector<std::string> times;  // "day hh:mm" of each column; the listed day is the 14th
    };
    // Both ends of the range get a column. From 8 to 10 in half hours this gives 8:00, 8:30, 9:00,
    // 9:30 and 10:00, which is 5 columns. An empty range from 9 to 9 still gives one column.
    const Row rows[] = {
        {"one hour when the range is empty", 9, 9, 0, 1, {"14 09:00"}},
        {"half hours from 8 to 10", 8, 10, 1, 5, {"14 08:00", "14 08:30", "14 09:00", "14 09:30", "14 10:00"}},
        {"the last column of 22 to 24 is the next midnight", 22, 24, 0, 3, {"14 22:00", "14 23:00", "15 00:00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EditSettings([&](Settings& s) {
            s.dragStartHour = row.first;
            s.dragEndHour = row.last;
            s.halfHourCreation = row.halfHours;
        });
        Paint();  // the paint pass rereads the settings
        for (int k = 0; k < row.columns; ++k)
            EXPECT_EQ(HourMinute(ChooseDragTime(ColumnX(k, row.columns))), row.times[k]);
        // The last pixel before `right` still falls in the last column and does not run past it.
        EXPECT_EQ(HourMinute(ChooseDragTime(LinesAreaRect().right - 1)), row.times.back()) << "the last pixel";
    }
}

TEST_F(InputDrags, TheStartNeverFollowsTheEnd) {
    Start({});
    auto at = [](WORD hour) {
        SYSTEMTIME t = agendaList.day;
        t.wHour = hour;
        t.wMinute = t.wSecond = 0;
        return t;
    };
    // All-zero start and end times stand for a drag that has chosen no span yet.
    gestureState.startTime = gestureState.endTime = SYSTEMTIME{};
    // A time near the bottom sets the end.
    UpdateDragSpan(at(12), LowerY());
    EXPECT_EQ(HourMinute(gestureState.startTime), "14 00:00") << "a first end gives a span from midnight";
    EXPECT_EQ(HourMinute(gestureState.endTime), "14 12:00");

    gestureState.startTime = at(8);
    gestureState.endTime = at(9);
    // A time near the top sets the start.
    UpdateDragSpan(at(10), UpperY());
    EXPECT_EQ(HourMinute(gestureState.startTime), "14 10:00");
    EXPECT_EQ(HourMinute(gestureState.endTime), "14 10:00") << "the end moves along with a later start";

    gestureState.startTime = at(9);
    gestureState.endTime = at(11);
    UpdateDragSpan(at(7), LowerY());
    EXPECT_EQ(HourMinute(gestureState.startTime), "14 07:00") << "the start moves along with an earlier end";
    EXPECT_EQ(HourMinute(gestureState.endTime), "14 07:00");
}

TEST_F(InputDrags, DraggingTheAppointmentButtonShowsTheSpanAndDropsIt) {
    Start({});
    const POINT button = Centre(HeaderButtonRect(kNewAppointmentButton));
    Down(button.x, button.y);
    // The drag begins only once the pen has left the button.
    Move(button.x, button.y + 30);  // out of the button, into the lines area
    EXPECT_EQ(gestureState.state, kGestureDragging);
    EXPECT_TRUE(GetDragImageState().dragging);

    StartGdiRecording();
    // With one hour per column, column 4 at 10:00 and column 16 at 22:00 put column 0 at 06:00 and
    // column 16 at the last hour.
    Move(ColumnX(4, 17), UpperY());   // 10:00 as the start
    Move(ColumnX(16, 17), LowerY());  // 22:00 as the end
    std::vector<GdiRecord> drawn = StopGdiRecording();
    std::vector<GdiRecord> boxes = Calls(drawn, "RoundRect");
    // Each move over the lines redraws the feedback box once, so two moves give two RoundRect
    // calls; the second box is the one checked.
    ASSERT_EQ(boxes.size(), 2u) << "one feedback box per move over the lines";
    EXPECT_EQ(boxes[1].rect.left, 1);
    EXPECT_EQ(boxes[1].rect.top, 22);
    std::vector<GdiRecord> texts = TextCalls(drawn);
    ASSERT_FALSE(texts.empty());
    // The feedback text gives the listed day in en-US form and the span chosen so far.
    EXPECT_NE(Narrow(texts.back().text).find("12/14/2026 (10:00 AM to 10:00 PM)"), std::string::npos)
        << Narrow(texts.back().text);

    Up(ColumnX(16, 17), LowerY());
    EXPECT_FALSE(GetDragImageState().dragging);
    EXPECT_EQ(gestureState.state, kGestureIdle);
    std::optional<HandoffRecord> record = Handoff();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->action, kNewAppointment);
    EXPECT_EQ(HourMinute(record->date), "14 10:00");
    EXPECT_EQ(HourMinute(record->endDate), "14 22:00");
    // A new item has no object id of its own, so the hand-off carries 0.
    EXPECT_EQ(record->itemOid, 0u);
}

TEST_F(InputDrags, AnEndPastMidnightIsMarked) {
    EditSettings([](Settings& s) { s.dragEndHour = 24; });
    Start({});
    const POINT button = Centre(HeaderButtonRect(kNewAppointmentButton));
    Down(button.x, button.y);
    Move(button.x, button.y + 30);
    StartGdiRecording();
    // With the end hour at 24, the last pixel picks 00:00 of the next day, and the asterisk marks
    // that end as falling on the day after.
    Move(LinesAreaRect().right - 1, LowerY());
    std::vector<GdiRecord> texts = TextCalls(StopGdiRecording());
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(Narrow(texts.back().text).find("(12:00 AM to 12:00 AM*)"), std::string::npos)
        << Narrow(texts.back().text);
    Up(button.x, button.y);
    // The pen was lifted back on the button it started from, so no hand-off record is written.
    EXPECT_FALSE(Handoff()) << "lifted back on the button: nothing";
}

TEST_F(InputDrags, ANewTaskIsCreatedOnlyWhenDroppedOnTheLines) {
    Start({});
    const POINT button = Centre(HeaderButtonRect(kNewTaskButton));
    struct Row {
        const char* what;
        POINT drop;
        bool created;
    };
    const Row rows[] = {
        {"over the header", POINT{25, 10}, false},
        {"over the lines area", POINT{60, LowerY()}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearHandoff();
        Down(button.x, button.y);
        // This first move takes the pen off the button and starts the drag.
        Move(button.x - 40, button.y + 30);
        Move(row.drop.x, row.drop.y);
        EXPECT_EQ(GetDragImageState().visible, row.created) << "the image shows over the lines only";
        Up(row.drop.x, row.drop.y);
        std::optional<HandoffRecord> record = Handoff();
        ASSERT_EQ(record.has_value(), row.created);
        if (!record) continue;
        EXPECT_EQ(record->action, kNewTask);
        EXPECT_TRUE(IsSameDay(&record->date, &agendaList.day));
        // A task hand-off leaves endDate all zero.
        EXPECT_EQ(memcmp(&record->endDate, &kNoTime, sizeof kNoTime), 0) << "a new task has no end";
    }
}

TEST_F(InputDrags, AnEndOnTheNextDayFollowsAStartChosenAfterIt) {
    EditSettings([](Settings& s) { s.dragEndHour = 24; });
    Start({});
    const POINT button = Centre(HeaderButtonRect(kNewAppointmentButton));
    Down(button.x, button.y);
    Move(button.x, button.y + 30);
    // The columns now run from 06:00 to 24:00, which is 19 columns, so column 4 is again 10:00.
    Move(LinesAreaRect().right - 1, LowerY());  // 00:00 of the next day as the end
    EXPECT_EQ(HourMinute(gestureState.endTime), "15 00:00");
    Move(ColumnX(4, 19), UpperY());  // 10:00 as the start: the end is not on its day
    Up(ColumnX(4, 19), UpperY());
    std::optional<HandoffRecord> record = Handoff();
    ASSERT_TRUE(record);
    EXPECT_EQ(HourMinute(record->date), "14 10:00");
    // The later start overtakes the next-day end, which is pulled back onto the start's time.
    EXPECT_EQ(HourMinute(record->endDate), "14 10:00") << "the end comes back to the start's day";
}

// The pen left the button over the header and was lifted on the lines with
// no move there: no span was ever chosen.
TEST_F(InputDrags, ADropThatNeverCrossedTheLinesCreatesNothing) {
    Start({});
    // With the companion installed, any attempt to start it would show up in StartedPaths.
    InstallProgram(kCompanionProgram);
    const POINT button = Centre(HeaderButtonRect(kNewAppointmentButton));
    Down(button.x, button.y);
    // Leaves the button over the header, where no span is chosen.
    Move(25, 10);
    EXPECT_EQ(gestureState.state, kGestureDragging);
    Up(60, LowerY());
    EXPECT_EQ(gestureState.state, kGestureIdle);
    EXPECT_FALSE(Handoff()) << "a record with no dates was written";
    EXPECT_TRUE(StartedPaths().empty()) << "the companion was started";
}

}  // namespace
