// Reading date and time texts back in every supported locale: what the
// formatter writes for a restriction must parse to the same moment.
#include <gtest/gtest.h>

#include <string>

#include "nls/nls_test_util.h"

namespace {

std::u16string QueryText(LCID lcid, const SYSTEMTIME& t, DWORD timeFlags) {
    // Joins the locale's default date and its default time with one blank, the form the parser is
    // expected to read back. timeFlags lets the seconds be left out of the time part.
    return DateText(lcid, 0, t, nullptr) + u" " + TimeText(lcid, timeFlags, t, nullptr);
}

TEST(ParseLocaleDateTime, RoundTripsInEverySupportedLocale) {
    for (const char* name : SupportedLocales()) {
        LCID lcid = LocaleNameToLCID(name);
        // Days spread over two centuries, each at a different time of day.
        for (int step = 0; step < 2000; ++step) {
            // The year is 1930 + step*37/366, so it runs from 1930 to 2132 (step 1999 gives
            // 73963/366 = 202). Month cycles 1–12 and day 1–28, so every date exists. For example,
            // step 13 gives 14 February 1931 13:13:31.
            int dayNumber = step * 37;
            SYSTEMTIME t = MakeTime(static_cast<WORD>(1930 + dayNumber / 366), static_cast<WORD>(1 + step % 12),
                                    static_cast<WORD>(1 + step % 28), static_cast<WORD>(step % 24),
                                    static_cast<WORD>(step % 60), static_cast<WORD>((step * 7) % 60));
            // Each moment is written and parsed twice: once with seconds and once without.
            for (DWORD flags : {DWORD{0}, TIME_NOSECONDS}) {
                std::u16string text = QueryText(lcid, t, flags);
                SYSTEMTIME back{};
                // ASSERT ends the test at the first text that does not parse, so one bad locale
                // does not bury the log in follow-on mismatches.
                ASSERT_TRUE(ParseLocaleDateTime(lcid, text.c_str(), &back)) << name << ": " << Utf8(text);
                EXPECT_EQ(back.wYear, t.wYear) << name << ": " << Utf8(text);
                EXPECT_EQ(back.wMonth, t.wMonth);
                EXPECT_EQ(back.wDay, t.wDay);
                EXPECT_EQ(back.wHour, t.wHour) << name << ": " << Utf8(text);
                EXPECT_EQ(back.wMinute, t.wMinute);
                // A text written with TIME_NOSECONDS carries no seconds, so the parse must yield 0
                // rather than the original second.
                EXPECT_EQ(back.wSecond, flags == 0 ? t.wSecond : 0);
            }
        }
    }
}

// Together the cases pin several rules. 12 AM reads as hour 0. A date without a time gives
// midnight. Blanks around the text are ignored. Two-digit years fall in the window 1930–2029, so
// "29" gives 2029 and "30" gives 1930.
TEST(ParseLocaleDateTime, AcceptedForms) {
    struct Case {
        const char* locale;
        const char16_t* text;
        SYSTEMTIME expected;
    } const cases[] = {
        {"en-US", u"12/7/2002 11:59 PM", MakeTime(2002, 12, 7, 23, 59)},
        {"en-US", u"12/1/2002 12:00 AM", MakeTime(2002, 12, 1, 0, 0)},
        {"en-US", u"  12/7/2002  ", MakeTime(2002, 12, 7)},              // a date alone, blanks around
        {"en-US", u"12/7/02 9:30 pm", MakeTime(2002, 12, 7, 21, 30)},     // two-digit year, designator in any case
        {"en-US", u"12/7/29 9:30 P", MakeTime(2029, 12, 7, 21, 30)},      // the window's last year
        {"en-US", u"12/7/30 9:30 A", MakeTime(1930, 12, 7, 9, 30)},       // and its first
        {"en-US", u"1/1/4501 12:00 AM", MakeTime(4501, 1, 1)},            // the no-date value
        {"de-DE", u"07.12.2002 23:59", MakeTime(2002, 12, 7, 23, 59)},
        {"fi-FI", u"7.12.2002 9.05.30", MakeTime(2002, 12, 7, 9, 5, 30)},
        {"ja-JP", u"2002/12/07 0:00", MakeTime(2002, 12, 7)},
    };
    for (const Case& c : cases) {
        // Labels every failing expectation in this pass with the locale and the text under test.
        SCOPED_TRACE(testing::Message() << c.locale << ": " << Utf8(c.text));
        SYSTEMTIME back{};
        ASSERT_TRUE(ParseLocaleDateTime(LocaleNameToLCID(c.locale), c.text, &back));
        EXPECT_EQ(back.wYear, c.expected.wYear);
        EXPECT_EQ(back.wMonth, c.expected.wMonth);
        EXPECT_EQ(back.wDay, c.expected.wDay);
        EXPECT_EQ(back.wHour, c.expected.wHour);
        EXPECT_EQ(back.wMinute, c.expected.wMinute);
        EXPECT_EQ(back.wSecond, c.expected.wSecond);
    }
}

TEST(ParseLocaleDateTime, RefusesWhatDoesNotRead) {
    struct Case {
        const char* locale;
        const char16_t* text;
        const char* why;
    } const cases[] = {
        {"en-US", u"", "empty"},
        {"en-US", u"13/7/2002", "month 13"},
        {"en-US", u"2/29/2001", "not a leap year"},
        {"en-US", u"12/7/2002 25:00", "hour 25"},
        {"en-US", u"12/7/2002 13:00 PM", "hour 13 with a designator"},
        {"en-US", u"12/7/2002 11:59 XM", "unknown designator"},
        {"en-US", u"12/7/2002x", "trailing text"},
        {"en-US", u"12/7/200211:59 PM", "no blank before the time"},
        {"en-US", u"12-7-2002", "wrong separator"},
        {"de-DE", u"12/7/2002", "another locale's form"},
    };
    // Every output starts as this sentinel. A wYear still at 1999 afterwards shows that a refused
    // text left the output unwritten.
    SYSTEMTIME untouched = MakeTime(1999, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SYSTEMTIME out = untouched;
        EXPECT_FALSE(ParseLocaleDateTime(LocaleNameToLCID(c.locale), c.text, &out));
        EXPECT_EQ(out.wYear, 1999);
    }
}

}  // namespace
