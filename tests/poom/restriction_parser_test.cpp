// Restriction texts: what parses, what it means, and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/nls.h"
#include "poom/poom_fixture.h"
#include "poom/restriction.h"
#include "support/locale_guard.h"

using namespace daybrite::poom;

namespace {

// Truncates each UTF-16 unit to a char; enough for the ASCII texts shown in traces.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Every appointment shares the same OID and subject, so cases can only tell them apart by times,
// all-day flag and sensitivity.
AppointmentData Appointment(LocalTime start, LocalTime end, bool allDay = false, LONG sensitivity = 0) {
    AppointmentData a;
    a.oid = 0x10000001;
    a.subject = u"Dentist";
    a.start = ToDate(start);
    a.end = ToDate(end);
    a.allDay = allDay;
    a.sensitivity = sensitivity;
    return a;
}

// The four appointments probe the edges of 1 to 7 December: one well inside; one on 30 November
// with sensitivity 2; one ending exactly at midnight of 1 December, so [End] >= matches; and one
// starting at 23:59 on 7 December, so [Start] <= matches. In the "or" case, for example, 23:59 is
// later than 11:58 PM, so the last one matches.
TEST(RestrictionParser, ReadsTheTextsThePlugInBuilds) {
    LocaleGuard locale("en-US");
    const AppointmentData inside = Appointment({2002, 12, 3, 10}, {2002, 12, 3, 11});
    const AppointmentData before = Appointment({2002, 11, 30, 10}, {2002, 11, 30, 11}, false, 2);
    const AppointmentData endsAtRangeStart = Appointment({2002, 11, 30, 22}, {2002, 12, 1, 0});
    const AppointmentData startsAtLastMinute = Appointment({2002, 12, 7, 23, 59}, {2002, 12, 8, 1});
    struct Case {
        const char16_t* text;
        bool inside, before, endsAtRangeStart, startsAtLastMinute;
        const char* what;
    } cases[] = {
        {u"[Start] <= \"12/7/2002 11:59 PM\" and [End] >= \"12/1/2002 12:00 AM\"", true, false, true, true,
         "the appointment query's range"},
        {u"[Start] <= \"12/7/2002 11:59 PM\" AND [End] >= \"12/1/2002 12:00 AM\"", true, false, true, true,
         "keywords in any case"},
        {u"  ( [End] >= \"12/1/2002\" )  ", true, false, true, true, "a date without a time is midnight"},
        {u"not ([Start] >= \"12/1/2002 12:00 AM\")", false, true, true, false, "not"},
        {u"[Sensitivity] <> 2", true, false, true, true, "numbers"},
        {u"[Subject] = \"DENTIST\" and [AllDayEvent] = FALSE", true, true, true, true, "texts ignore case; booleans"},
        {u"[Start] < \"12/1/2002\" or [Start] > \"12/7/2002 11:58 PM\"", false, true, true, true, "or"},
        {u"[Start] = \"12/7/2002 11:59 PM\"", false, false, false, true, "equality to the minute"},
        {u"[Subject] = 'Dentist' and [Location] = ''", true, true, true, true, "single quotes, an empty text"},
    };
    // Each row lists, in order, whether the inside, before, range-start and last-minute
    // appointments must match.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + Narrow(c.text));
        ParseResult parsed = ParseRestriction(c.text, FolderKind::Calendar);
        // A text that fails to parse stops the loop, because the matches below would dereference
        // an empty tree.
        ASSERT_TRUE(parsed.tree) << parsed.error;
        EXPECT_EQ(Matches(*parsed.tree, inside), c.inside);
        EXPECT_EQ(Matches(*parsed.tree, before), c.before);
        EXPECT_EQ(Matches(*parsed.tree, endsAtRangeStart), c.endsAtRangeStart);
        EXPECT_EQ(Matches(*parsed.tree, startsAtLastMinute), c.startsAtLastMinute);
    }
}

// Each supported locale must read back its own QueryText, including the 4501-01-01 no-date value
// and a late-February date.
TEST(RestrictionParser, ReadsDatesInEverySupportedLocale) {
    for (const char* name : SupportedLocales()) {
        SCOPED_TRACE(name);
        LocaleGuard locale(name);
        const LocalTime moments[] = {{2002, 12, 7, 23, 59}, {2002, 12, 1, 0, 0}, {4501, 1, 1, 0, 0}, {2003, 2, 28, 12, 0}};
        for (LocalTime t : moments) {
            std::u16string text = u"[Start] >= \"" + QueryText(t) + u"\"";
            SCOPED_TRACE(Narrow(text));
            ParseResult parsed = ParseRestriction(text, FolderKind::Calendar);
            ASSERT_TRUE(parsed.tree) << parsed.error;
            // The parsed date must equal the DATE built from the same fields exactly, not just to
            // the minute.
            EXPECT_DOUBLE_EQ(parsed.tree->comparison.date, ToDate(t));
        }
    }
}

// Under de-DE, the dated clause is combined with no middle part, the spanning part, the undated
// part and both, with overdue always present; only parsing is checked.
TEST(RestrictionParser, ReadsTheFourTaskTemplates) {
    LocaleGuard locale("de-DE");
    std::u16string start = QueryText({2002, 12, 1}), end = QueryText({2002, 12, 7, 23, 59}),
                   none = QueryText({4501, 1, 1});
    auto q = [](const std::u16string& s) { return u"\"" + s + u"\""; };
    std::u16string dated = u"([StartDate] <= " + q(end) + u" and [StartDate] >= " + q(start) +
                           u") or ([DueDate] <= " + q(end) + u" and [DueDate] >= " + q(start) + u")";
    std::u16string spanning = u" or ([StartDate] < " + q(start) + u" and [DueDate] > " + q(end) +
                              u" and [DueDate] < " + q(none) + u")";
    std::u16string undated = u" or ([DueDate] >= " + q(none) + u")";
    std::u16string overdue = u" or ([DueDate] < " + q(start) + u")";
    for (const std::u16string& middle : {std::u16string{}, spanning, undated, spanning + undated}) {
        std::u16string text = u"(" + dated + middle + overdue + u") and [Complete] = 0";
        SCOPED_TRACE(Narrow(text));
        ParseResult parsed = ParseRestriction(text, FolderKind::Tasks);
        EXPECT_TRUE(parsed.tree) << parsed.error;
    }
}

// What lets the store leave completed tasks out: only a [Complete] every
// matching task must have.
TEST(RestrictionParser, FindsTheCompletionEveryMatchMustHave) {
    LocaleGuard locale("en-US");
    struct Case {
        std::u16string text;
        std::optional<bool> complete;
        const char* what;
    } cases[] = {
        {u"[Complete] = 0", false, "equal to 0"},
        {u"[Complete] = true", true, "equal to true"},
        {u"[Complete] <> 0", true, "not equal to 0"},
        {u"([DueDate] < \"12/1/2002 12:00 AM\" or [DueDate] >= \"1/1/4501 12:00 AM\") and [Complete] = 0", false,
         "the task query's form: dates, then the completion"},
        {u"[Complete] = 0 or [Complete] = false", false, "every branch agrees"},
        {u"[Complete] = 0 or [Complete] = 1", std::nullopt, "branches disagree"},
        {u"[Complete] = 0 or [Importance] = 2", std::nullopt, "a branch without it"},
        {u"not [Complete] = 1", std::nullopt, "under a not"},
        {u"[Complete] >= 1", std::nullopt, "an ordering, not an equality"},
        {u"[Importance] = 0", std::nullopt, "another property"},
    };
    // "<> 0" yields true because a boolean unequal to false must be true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParseResult parsed = ParseRestriction(c.text, FolderKind::Tasks);
        ASSERT_TRUE(parsed.tree) << parsed.error;
        EXPECT_EQ(RequiredFlag(*parsed.tree, PropId::Complete), c.complete);
    }
}

// Every refused text must give both an empty tree and a non-empty error, whatever the folder.
TEST(RestrictionParser, RefusesWhatItCannotRead) {
    LocaleGuard locale("en-US");
    struct Case {
        FolderKind folder;
        std::u16string text;
        const char* what;
    } cases[] = {
        {FolderKind::Calendar, u"", "empty"},
        {FolderKind::Calendar, u"[Start]", "no comparison"},
        {FolderKind::Calendar, u"[Start] <= ", "no value"},
        {FolderKind::Calendar, u"[Start] <= \"13/45/2002 11:59 PM\"", "no such date"},
        {FolderKind::Calendar, u"[Start] <= \"7.12.2002 23:59\"", "another locale's date"},
        {FolderKind::Calendar, u"[Start] <= \"12/7/2002 11:59 PM", "unclosed quote"},
        {FolderKind::Calendar, u"[Start <= \"12/7/2002\"", "unclosed bracket"},
        {FolderKind::Calendar, u"[Nope] = 1", "unknown property"},
        {FolderKind::Calendar, u"[DueDate] >= \"1/1/4501\"", "a task property on the calendar"},
        {FolderKind::Tasks, u"[Start] >= \"1/1/2002\"", "a calendar property on tasks"},
        {FolderKind::Calendar, u"[Start] = 5", "a number for a date"},
        {FolderKind::Calendar, u"[Subject] = 5", "a number for a text"},
        {FolderKind::Tasks, u"[Complete] = \"no\"", "a text for a boolean"},
        {FolderKind::Calendar, u"[Start] =< \"12/7/2002\"", "no such operator"},
        {FolderKind::Calendar, u"[Start] <= \"12/7/2002\" and", "dangling and"},
        {FolderKind::Calendar, u"[Start] <= \"12/7/2002\" xor [End] >= \"12/1/2002\"", "unknown keyword"},
        {FolderKind::Calendar, u"([Start] <= \"12/7/2002\"", "unclosed parenthesis"},
        {FolderKind::Calendar, u"[Start] <= \"12/7/2002\")", "stray parenthesis"},
        {FolderKind::Calendar, u"[Start] <= \"12/7/2002\" # comment", "stray character"},
        {FolderKind::Calendar, std::u16string(5000, u'(') + u"[Sensitivity] = 1" + std::u16string(5000, u')'),
         "nested past the limit"},
    };
    // The de-DE style date is refused because the en-US locale is active.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParseResult parsed = ParseRestriction(c.text, c.folder);
        EXPECT_FALSE(parsed.tree);
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
