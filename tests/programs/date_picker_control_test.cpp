// The date picker control: its picture as fields, stepping a field, and the
// control on the screen operated with the pen.
#include <gtest/gtest.h>

#include "platform/controls/date_picker_fields.h"
#include "platform/date_picker.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"

namespace {

using controls::DateField;
using controls::StepDirection;

// Turns a date picture into a short code for each segment: D, M or Y followed by the segment's
// width, or any other text in brackets. For example, dd'.'MM'.'yyyy gives D2[.]M2[.]Y4. Each
// UTF-16 unit of literal text is copied into one char.
std::string Fields(const std::u16string& picture) {
    std::string out;
    for (const controls::DateSegment& s : controls::ParseDatePicture(picture)) {
        switch (s.field) {
        case DateField::Day:
            out += "D" + std::to_string(s.width);
            break;
        case DateField::Month:
            out += "M" + std::to_string(s.width);
            break;
        case DateField::Year:
            out += "Y" + std::to_string(s.width);
            break;
        default:
            out += "[" + std::string(s.text.begin(), s.text.end()) + "]";
            break;
        }
    }
    return out;
}

TEST(DatePickerFields, PicturesSplitIntoFieldsInTheirOrder) {
    EXPECT_EQ(Fields(u"M'/'d'/'yyyy"), "M1[/]D1[/]Y4");
    EXPECT_EQ(Fields(u"dd'.'MM'.'yyyy"), "D2[.]M2[.]Y4");
    EXPECT_EQ(Fields(u"yyyy-MM-dd"), "Y4[-]M2[-]D2");
    // Quotes are dropped, and the weekday name ddd joins the space after it as one literal
    // segment, so only d counts as a field.
    EXPECT_EQ(Fields(u"ddd d"), "[ddd ]D1") << "a weekday name is shown, not stepped";
}

TEST(DatePickerFields, StepsWrapDaysAndMonthsAndKeepTheDayInItsMonth) {
    struct Row {
        const char* what;
        SYSTEMTIME from;
        DateField field;
        StepDirection direction;
        WORD year, month, day, weekday;
    };
    // Every row starts with weekday 0 and expects the real weekday, so a step recomputes it (1
    // December 2026 is a Tuesday, 2). Days and months wrap within their own field without
    // carrying. A day past the new month's end is cut back to that month's last day, as in 31
    // January to 28 February, or 29 February 2024 to 28 February 2025.
    const Row rows[] = {
        {"day wraps to the 1st", {2026, 12, 0, 31, 0, 0, 0, 0}, DateField::Day, StepDirection::Up, 2026, 12, 1, 2},
        {"day wraps back to the month's end",
         {2024, 2, 0, 1, 0, 0, 0, 0},
         DateField::Day,
         StepDirection::Down,
         2024,
         2,
         29,
         4},
        {"month wraps within the year",
         {2026, 12, 0, 14, 0, 0, 0, 0},
         DateField::Month,
         StepDirection::Up,
         2026,
         1,
         14,
         3},
        {"31 January up a month is 28 February",
         {2026, 1, 0, 31, 0, 0, 0, 0},
         DateField::Month,
         StepDirection::Up,
         2026,
         2,
         28,
         6},
        {"29 February up a year is the 28th",
         {2024, 2, 0, 29, 0, 0, 0, 0},
         DateField::Year,
         StepDirection::Up,
         2025,
         2,
         28,
         5},
        {"years stop at 9999", {9999, 6, 0, 1, 0, 0, 0, 0}, DateField::Year, StepDirection::Up, 9999, 6, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SYSTEMTIME t = controls::StepDateField(row.from, row.field, row.direction);
        EXPECT_EQ(t.wYear, row.year);
        EXPECT_EQ(t.wMonth, row.month);
        EXPECT_EQ(t.wDay, row.day);
        EXPECT_EQ(t.wDayOfWeek, row.weekday);
    }
}

// Each test gets a 240 by 320 screen and a visible up-down picker popup at 10,10, 163 by 27
// pixels. The date classes must be registered through InitCommonControlsEx before the window is
// made.
class DatePickerControl : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        CreateScreen(240, 320);
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        picker_ = CreateWindowExW(0, DATETIMEPICK_CLASSW, u"", WS_POPUP | WS_BORDER | DTS_UPDOWN | WS_VISIBLE, 10, 10,
                                  163, 27, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(picker_, nullptr);
    }
    void TearDown() override {
        DestroyWindow(picker_);
        // Runs the queued messages so that nothing from this picker is left pending after the
        // test.
        RunUntilIdle();
    }
    // Taps the middle of a client rect: it converts the point to screen coordinates, injects pen
    // down and pen up there, and then runs messages until idle so the picker has handled the tap
    // before the test reads anything.
    void TapClient(const RECT& rect) {
        POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(picker_, &at);
        InjectPenDown(at.x, at.y);
        InjectPenUp(at.x, at.y);
        RunUntilIdle();
    }
    // Fields are numbered from 0 in the picture's order, so with dd.MM.yyyy field 0 is the day, 1
    // the month and 2 the year.
    RECT FieldRect(int field) {
        RECT rect{};
        EXPECT_TRUE(
            SendMessageW(picker_, DTM_GETFIELDRECT, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }
    // A wParam of 1 asks for the up button's rect and 0 for the down button's.
    RECT Spin(bool up) {
        RECT rect{};
        SendMessageW(picker_, DTM_GETSPINRECT, up ? 1 : 0, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // Expects 0, the value of GDT_VALID, which means the picker holds a date.
    SYSTEMTIME Value() {
        SYSTEMTIME value{};
        EXPECT_EQ(SendMessageW(picker_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value)), 0);
        return value;
    }
    // Samples one pixel just inside the rect's left edge, at half its height. Tests compare two
    // such samples to tell the selected field from the others.
    COLORREF PixelIn(const RECT& client) {
        POINT at{client.left + 1, (client.top + client.bottom) / 2};
        ClientToScreen(picker_, &at);
        return GetScreenPixel(at.x, at.y);
    }

    TempDevice device_;
    VirtualClock clock_{2026, 12, 14, 9, 0};
    HWND picker_ = nullptr;
};

TEST_F(DatePickerControl, ATappedFieldIsHighlightedAndSteppedBySpinButtons) {
    const SYSTEMTIME start{2026, 12, 1, 14, 0, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(picker_, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(u"dd'.'MM'.'yyyy")));
    ASSERT_TRUE(SendMessageW(picker_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start)));
    RunUntilIdle();
    EXPECT_EQ(SendMessageW(picker_, DTM_GETSELECTEDFIELD, 0, 0), 0) << "the first field starts selected";
    const COLORREF highlight = PixelIn(FieldRect(0));
    EXPECT_NE(highlight, PixelIn(FieldRect(1)));

    TapClient(FieldRect(1));  // the month
    EXPECT_EQ(SendMessageW(picker_, DTM_GETSELECTEDFIELD, 0, 0), 1);
    EXPECT_EQ(PixelIn(FieldRect(1)), highlight) << "the tapped field is drawn selected";
    // Two up steps take December to January and then February, so the month wraps round.
    TapClient(Spin(true));
    TapClient(Spin(true));
    EXPECT_EQ(Value().wMonth, 2);
    EXPECT_EQ(Value().wYear, 2026) << "a month step does not carry into the year";
    // Selecting the year and stepping down gives 2025. Day 14 exists in February 2025, so it is
    // kept.
    TapClient(FieldRect(2));
    TapClient(Spin(false));
    EXPECT_EQ(Value().wYear, 2025);
    EXPECT_EQ(Value().wDay, 14);
}

TEST_F(DatePickerControl, AnInvalidDateIsRefusedAndTheValueKept) {
    const SYSTEMTIME start{2026, 12, 1, 14, 0, 0, 0, 0};
    // 30 February does not exist, so the set call fails and the picker keeps Monday 14 December.
    const SYSTEMTIME bad{2026, 2, 0, 30, 0, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(picker_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&start)));
    EXPECT_FALSE(SendMessageW(picker_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
    EXPECT_EQ(Value().wMonth, 12);
    EXPECT_EQ(Value().wDayOfWeek, 1);
}

}  // namespace
