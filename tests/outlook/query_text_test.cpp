/*
 * Checks the restriction text built from a LoadRequest for the object-model query: the appointment
 * range in en-US and de-DE, that date and time texts read back in every supported locale, and
 * which task clauses the settings switch on. Every request comes from the fixture's Request with
 * its defaults, so the range runs from December 1, 2002 at midnight to December 7 at 11:59 PM. The
 * builders write into zero-filled WCHAR buffers that are then read as strings.
 */
#include <string>

#include "outlook/outlook_fixture.h"
#include "platform/nls.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/outlook/query_text.h"

namespace {

class OutlookQueryText : public OutlookFixture {};

// The buffer is zero-filled, so the string ends at the first null the builder leaves.
std::u16string AppointmentRestriction(const LoadRequest& request) {
    WCHAR text[RestrictionCapacity] = {};
    BuildAppointmentRestriction(request, text);
    return text;
}

std::u16string TaskRestriction(const LoadRequest& request) {
    WCHAR text[RestrictionCapacity] = {};
    BuildTaskRestriction(request, text);
    return text;
}

// The clauses select overlap: an appointment starts by the last minute of the week and ends no
// earlier than its first minute.
TEST_F(OutlookQueryText, AppointmentRangeInUsEnglish) {
    EXPECT_EQ(AppointmentRestriction(Request(Day(2002, 12, 1))),
              u"[Start] <= \"12/7/2002 11:59 PM\" and [End] >= \"12/1/2002 12:00 AM\"");
}

// The same range in the de-DE picture: day.month.year and a 24-hour clock.
TEST_F(OutlookQueryText, AppointmentRangeInGerman) {
    ASSERT_TRUE(SetDeviceLocale("de-DE"));
    EXPECT_EQ(AppointmentRestriction(Request(Day(2002, 12, 1))),
              u"[Start] <= \"07.12.2002 23:59\" and [End] >= \"01.12.2002 00:00\"");
}

// Whatever the locale's picture, the text has a four-digit year and reads
// back as the same day and minute: the object model parses what we write.
TEST_F(OutlookQueryText, DateTextsReadBackInEverySupportedLocale) {
    // Day 5 and month 11 differ, so a swapped day and month would read back wrong, and 23:59
    // catches a 12-hour clock losing its PM.
    SYSTEMTIME when = Day(2031, 11, 5);
    when.wHour = 23;
    when.wMinute = 59;
    for (const char* locale : SupportedLocales()) {
        SCOPED_TRACE(locale);
        ASSERT_TRUE(SetDeviceLocale(locale));
        WCHAR date[QueryTextCapacity] = {};
        WCHAR time[QueryTextCapacity] = {};
        FormatQueryDate(&when, date);
        FormatQueryTime(&when, time);
        const std::u16string text = std::u16string(date) + u" " + time;
        EXPECT_NE(text.find(u"2031"), std::u16string::npos) << "four-digit year expected";
        SYSTEMTIME read = {};
        // LOCALE_USER_DEFAULT parses with the locale just set for this round.
        ASSERT_TRUE(ParseLocaleDateTime(LOCALE_USER_DEFAULT, text.c_str(), &read));
        EXPECT_EQ(read.wYear, 2031);
        EXPECT_EQ(read.wMonth, 11);
        EXPECT_EQ(read.wDay, 5);
        EXPECT_EQ(read.wHour, 23);
        EXPECT_EQ(read.wMinute, 59);
    }
}

TEST_F(OutlookQueryText, TaskRestrictionWithEveryClause) {
    const std::u16string expected =
        u"(([StartDate] <= \"12/7/2002 11:59 PM\" and [StartDate] >= \"12/1/2002 12:00 AM\")"
        u" or ([DueDate] <= \"12/7/2002 11:59 PM\" and [DueDate] >= \"12/1/2002 12:00 AM\")"
        u" or ([StartDate] < \"12/1/2002 12:00 AM\" and [DueDate] > \"12/7/2002 11:59 PM\""
        u" and [DueDate] <= \"1/1/4501 12:00 AM\")"
        u" or ([DueDate] >= \"1/1/4501 12:00 AM\")"
        u" or ([DueDate] < \"12/1/2002 12:00 AM\")) and [Complete] = 0";
    // Clause order is start in range, due in range, spanning the whole range, due on or after
    // 1/1/4501, due before the range, with incomplete tasks only.
    EXPECT_EQ(TaskRestriction(Request(Day(2002, 12, 1))), expected);
}

TEST_F(OutlookQueryText, TaskRestrictionWithNoOptionalClause) {
    ApplySettings([](Settings& s) {
        s.showSpanningTasks = 0;
        s.showUndatedTasks = 0;
        s.showOverdueTasks = 0;
    });
    EXPECT_EQ(TaskRestriction(Request(Day(2002, 12, 1))),
              u"(([StartDate] <= \"12/7/2002 11:59 PM\" and [StartDate] >= \"12/1/2002 12:00 AM\")"
              u" or ([DueDate] <= \"12/7/2002 11:59 PM\" and [DueDate] >= \"12/1/2002 12:00 AM\"))"
              u" and [Complete] = 0");
}

// Each setting adds exactly its clause, in the fixed order.
TEST_F(OutlookQueryText, TaskRestrictionClausesFollowTheSettings) {
    const std::u16string spanning = u" or ([StartDate] < \"12/1/2002 12:00 AM\" and";
    const std::u16string undated = u" or ([DueDate] >= \"1/1/4501 12:00 AM\")";
    // The closing parentheses make this needle match only when the overdue clause is the last
    // alternative.
    const std::u16string overdue = u" or ([DueDate] < \"12/1/2002 12:00 AM\"))";
    struct Case {
        DWORD spanning, undated, overdue;
    };
    // The all-on and all-off cases are covered by the two tests above.
    for (Case c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}, Case{1, 1, 0}, Case{0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "spanning " << c.spanning << " undated " << c.undated << " overdue "
                                        << c.overdue);
        ApplySettings([&](Settings& s) {
            s.showSpanningTasks = c.spanning;
            s.showUndatedTasks = c.undated;
            s.showOverdueTasks = c.overdue;
        });
        const std::u16string text = TaskRestriction(Request(Day(2002, 12, 1)));
        const size_t at[] = {text.find(spanning), text.find(undated), text.find(overdue)};
        EXPECT_EQ(at[0] != std::u16string::npos, c.spanning != 0);
        EXPECT_EQ(at[1] != std::u16string::npos, c.undated != 0);
        EXPECT_EQ(at[2] != std::u16string::npos, c.overdue != 0);
        // Order is checked only when both clauses are present.
        if (c.spanning && c.undated) {
            EXPECT_LT(at[0], at[1]);
        }
        if (c.undated && c.overdue) {
            EXPECT_LT(at[1], at[2]);
        }
        EXPECT_TRUE(text.ends_with(u") and [Complete] = 0"));
    }
}

}  // namespace
