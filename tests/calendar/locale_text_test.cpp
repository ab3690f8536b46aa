// The plug-in's compact date and time texts in 12- and 24-hour locales.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar_test_util.h"
#include "platform/nls.h"
#include "plugin/calendar/locale_text.h"
#include "support/locale_guard.h"

namespace {

// Checks the plug-in's compact locale texts, switching the locale with a LocaleGuard for each row.
// The tests cover short times, month-day pairs, the date picture built in the locale's order,
// two-character day initials and the no-date test. TimeCase rows give a locale, an hour and
// minute, and the expected short time. Every time row sets 45 seconds, and no expected text shows
// them.
struct TimeCase {
    const char* locale;
    WORD hour;
    WORD minute;
    const char16_t* expected;
};

TEST(FormatShortTime, OneLetterMarkAndNoMinutesOnTheHourIn12HourLocales) {
    const TimeCase cases[] = {
        {"en-US", 9, 30, u"9:30A"},
        {"en-US", 9, 0, u"9A"},
        {"en-US", 12, 0, u"12P"},
        {"en-US", 0, 0, u"12A"},
        {"en-US", 12, 30, u"12:30P"},
        {"en-US", 9, 1, u"9:01A"},
        {"en-US", 23, 5, u"11:05P"},
        {"en-AU", 18, 0, u"6p"},      // lower-case designators give lower-case marks
        {"en-GB", 9, 0, u"9:00"},     // 24-hour: minutes kept, no mark, no leading zero
        {"de-DE", 14, 30, u"14:30"},
        {"fi-FI", 9, 0, u"9.00"},     // the locale's own separator
        {"fi-FI", 14, 30, u"14.30"},
        {"ja-JP", 0, 5, u"0:05"},
    };
    // In 12-hour locales midnight and noon both print as 12, so 0:00 gives '12A' and 12:00 gives
    // '12P'; the marks follow the case of the locale's designators.
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " " << c.hour << ":" << c.minute);
        LocaleGuard locale(c.locale);
        SYSTEMTIME t = Date(2002, 12, 7, c.hour, c.minute, 45);
        EXPECT_EQ(std::u16string(FormatShortTime(&t)), c.expected);
    }
}

TEST(FormatMonthDay, LocaleOrderWithoutZerosOrYear) {
    struct Case {
        const char* locale;
        SYSTEMTIME date;
        const char16_t* expected;
    } const cases[] = {
        {"en-US", Date(2002, 12, 25), u"12/25"},
        {"en-US", Date(2002, 3, 5), u"3/5"},
        {"de-DE", Date(2002, 12, 25), u"25.12"},
        {"de-DE", Date(2002, 3, 5), u"5.3"},    // the locale's leading zeros are ignored
        {"sv-SE", Date(2002, 3, 5), u"3-5"},    // year first: month before day
        {"ja-JP", Date(2002, 12, 25), u"12/25"},
    };
    // The rows show that the day and month order comes from the locale, and that the year is never
    // printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleGuard locale(c.locale);
        EXPECT_EQ(std::u16string(FormatMonthDay(&c.date)), c.expected);
    }
}

TEST(BuildDatePicture, QuotedSeparatorsInTheLocaleOrder) {
    struct Case {
        const char* locale;
        const char16_t* picture;
        const char16_t* dateText;  // 7 December 2002 through that picture
    } const cases[] = {
        {"en-US", u"M'/'d'/'yyyy", u"12/7/2002"},
        {"de-DE", u"dd'.'MM'.'yyyy", u"07.12.2002"},
        {"fi-FI", u"d'.'M'.'yyyy", u"7.12.2002"},
        {"sv-SE", u"yyyy'-'MM'-'dd", u"2002-12-07"},
        {"pl-PL", u"d'.'MM'.'yyyy", u"7.12.2002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleGuard locale(c.locale);
        // The picture is checked both as text and by formatting 7 December 2002 with it through
        // GetDateFormatW, so the quotes must keep the separators literal.
        std::u16string picture = BuildDatePicture();
        EXPECT_EQ(picture, c.picture);
        SYSTEMTIME date = Date(2002, 12, 7);
        WCHAR text[64];
        ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &date, picture.c_str(), text, 64), 0);
        EXPECT_EQ(std::u16string(text), c.dateText);
    }
}

TEST(GetDayInitials, FirstTwoCharactersOfTheAbbreviatedName) {
    struct Case {
        const char* locale;
        WORD weekday;
        const char16_t* expected;
    } const cases[] = {
        {"en-US", 0, u"Su"},
        {"en-US", 1, u"Mo"},
        {"en-US", 6, u"Sa"},
        {"de-DE", 3, u"Mi"},
        {"fr-FR", 4, u"je"},
        {"ja-JP", 1, u"月"},  // a one-character name stays one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " weekday " << c.weekday);
        LocaleGuard locale(c.locale);
        // Prefilled with 'x', so the test shows whether GetDayInitials writes its own terminator.
        // For a one-character name, out[1] must become the terminator.
        WCHAR out[3] = {u'x', u'x', u'x'};
        GetDayInitials(c.weekday, out);
        EXPECT_EQ(std::u16string(out), c.expected);
    }
}

TEST(IsNoDate, OnlyTheFirstOfJanuary4501) {
    // IsNoDate ignores the time of day and accepts only 1 January 4501, not the next day or the
    // same day a year earlier.
    EXPECT_EQ(IsNoDate(&NoDate), 1);
    SYSTEMTIME evening = Date(4501, 1, 1, 18, 30);
    EXPECT_EQ(IsNoDate(&evening), 1);
    SYSTEMTIME nextDay = Date(4501, 1, 2);
    EXPECT_EQ(IsNoDate(&nextDay), 0);
    SYSTEMTIME yearBefore = Date(4500, 1, 1);
    EXPECT_EQ(IsNoDate(&yearBefore), 0);
}

}  // namespace
