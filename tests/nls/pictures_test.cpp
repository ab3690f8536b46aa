// The picture language of GetDateFormatW and GetTimeFormatW, the flags, and
// the argument and buffer rules.
#include <gtest/gtest.h>

#include "nls/nls_test_util.h"
#include "platform/kernel.h"

namespace {

constexpr LCID kEnUs = 0x0409;
constexpr LCID kDeDe = 0x0407;
constexpr LCID kFiFi = 0x040B;

// One formatter call: a locale, a picture, and the exact text it must produce.
struct PictureCase {
    LCID locale;
    const char16_t* picture;
    const char16_t* expected;
};

// One letter gives an unpadded number, two letters give two digits, and three or four give the
// abbreviated or full name. A lone 'y' gives the year modulo 100 without padding (2009 → "9").
// Finnish switches to the genitive month name when a day number precedes the month.
TEST(DatePictures, EachElementAndLiteralText) {
    const SYSTEMTIME date = MakeTime(2009, 3, 5);  // a Thursday
    const PictureCase cases[] = {
        {kEnUs, u"d", u"5"},
        {kEnUs, u"dd", u"05"},
        {kEnUs, u"ddd", u"Thu"},
        {kEnUs, u"dddd", u"Thursday"},
        {kEnUs, u"M", u"3"},
        {kEnUs, u"MM", u"03"},
        {kEnUs, u"MMM", u"Mar"},
        {kEnUs, u"MMMM", u"March"},
        {kEnUs, u"y", u"9"},
        {kEnUs, u"yy", u"09"},
        {kEnUs, u"yyyy", u"2009"},
        {kEnUs, u"gg", u"AD"},
        {kEnUs, u"M'/'d'/'yyyy", u"3/5/2009"},         // quoted separators
        {kEnUs, u"'day' d", u"day 5"},                 // letters in quotes are text
        {kEnUs, u"d 'o''clock'", u"5 o'clock"},        // '' in quotes is one quote
        {kEnUs, u"h:mm d", u"h:mm 5"},                 // time letters are text in a date
        {kEnUs, u"d 'open", u"5 open"},                // an unclosed quote runs to the end
        {kDeDe, u"dddd, d. MMMM yyyy", u"Donnerstag, 5. März 2009"},
        {kFiFi, u"d. MMMM yyyy", u"5. maaliskuuta 2009"},  // genitive after a day number
        {kFiFi, u"MMMM yyyy", u"maaliskuu 2009"},
        {kFiFi, u"dd. MMMM yyyy", u"05. maaliskuuta 2009"},  // also after a two-digit day
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << Utf8(c.picture) << " in 0x" << std::hex << c.locale);
        // Flags are 0 here because a non-null picture alone decides the output.
        EXPECT_EQ(DateText(c.locale, 0, date, c.picture), c.expected);
    }
}

// A null picture selects one of the locale's stored forms. Flags 0 gives the same text as
// DATE_SHORTDATE.
TEST(DatePictures, NullPictureUsesTheLocaleShortLongOrYearMonthPicture) {
    const SYSTEMTIME date = MakeTime(2002, 12, 7, 23, 59, 59);
    EXPECT_EQ(DateText(kEnUs, 0, date, nullptr), u"12/7/2002");
    EXPECT_EQ(DateText(kEnUs, DATE_SHORTDATE, date, nullptr), u"12/7/2002");
    EXPECT_EQ(DateText(kEnUs, DATE_LONGDATE, date, nullptr), u"Saturday, December 7, 2002");
    EXPECT_EQ(DateText(kEnUs, DATE_YEARMONTH, date, nullptr), u"December 2002");
    EXPECT_EQ(DateText(kDeDe, 0, date, nullptr), u"07.12.2002");
    EXPECT_EQ(DateText(0x0411, 0, date, nullptr), u"2002/12/07");
}

TEST(DatePictures, WeekdayComesFromTheDateNotFromWDayOfWeek) {
    SYSTEMTIME date = MakeTime(2002, 12, 7);
    // A wrong weekday is planted on purpose: 7 December 2002 is a Saturday, and the "ddd" output
    // must follow the date itself.
    date.wDayOfWeek = 2;
    EXPECT_EQ(DateText(kEnUs, 0, date, u"ddd"), u"Sat");
}

// In 12-hour pictures hour 0 shows as 12 AM and hour 12 as 12 PM. A single 't' gives only the
// first letter of the designator.
TEST(TimePictures, EachElement) {
    const SYSTEMTIME afternoon = MakeTime(2002, 12, 7, 14, 5, 9);
    const SYSTEMTIME morning = MakeTime(2002, 12, 7, 9, 5, 9);
    const SYSTEMTIME midnight = MakeTime(2002, 12, 7, 0, 0, 0);
    const SYSTEMTIME noon = MakeTime(2002, 12, 7, 12, 0, 0);
    struct Case {
        SYSTEMTIME time;
        const char16_t* picture;
        const char16_t* expected;
    } const cases[] = {
        {afternoon, u"h:mm:ss tt", u"2:05:09 PM"},
        {afternoon, u"hh", u"02"},
        {afternoon, u"H", u"14"},
        {morning, u"H", u"9"},
        {morning, u"HH", u"09"},
        {afternoon, u"m mm s ss", u"5 05 9 09"},
        {afternoon, u"t", u"P"},
        {morning, u"tt", u"AM"},
        {midnight, u"h tt", u"12 AM"},
        {noon, u"h tt", u"12 PM"},
        {afternoon, u"H'h'mm", u"14h05"},
        {afternoon, u"H d", u"14 d"},  // date letters are text in a time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << Utf8(c.picture) << " at hour " << c.time.wHour);
        EXPECT_EQ(TimeText(kEnUs, 0, c.time, c.picture), c.expected);
    }
}

// Each flag removes an element together with the separator that joins it to the rest. With "tt
// h:mm" the marker comes first, so the blank after it goes as well.
TEST(TimePictures, FlagsDropElementsWithTheirSeparators) {
    const SYSTEMTIME time = MakeTime(2002, 12, 7, 14, 5, 9);
    struct Case {
        LCID locale;
        DWORD flags;
        const char16_t* picture;
        const char16_t* expected;
    } const cases[] = {
        {kEnUs, 0, nullptr, u"2:05:09 PM"},
        {kEnUs, TIME_NOSECONDS, nullptr, u"2:05 PM"},
        {kEnUs, TIME_NOMINUTESORSECONDS, nullptr, u"2 PM"},
        {kEnUs, TIME_NOTIMEMARKER, nullptr, u"2:05:09"},
        {kEnUs, TIME_FORCE24HOURFORMAT, nullptr, u"14:05:09"},
        {kEnUs, TIME_NOSECONDS | TIME_FORCE24HOURFORMAT, nullptr, u"14:05"},
        {kEnUs, TIME_NOTIMEMARKER, u"tt h:mm", u"2:05"},  // a leading mark takes the text after it
        {kDeDe, TIME_NOSECONDS, nullptr, u"14:05"},
        {kFiFi, TIME_NOSECONDS, nullptr, u"14.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " locale 0x" << std::hex << c.locale);
        EXPECT_EQ(TimeText(c.locale, c.flags, time, c.picture), c.expected);
    }
}

TEST(TimePictures, RangeEndsAsTheQueriesWriteThem) {
    // Pins how the invariant locale writes the last minute of a day and the first, without
    // seconds, in 12-hour form.
    EXPECT_EQ(TimeText(LOCALE_INVARIANT, TIME_NOSECONDS, MakeTime(2002, 12, 7, 23, 59, 59), nullptr), u"11:59 PM");
    EXPECT_EQ(TimeText(LOCALE_INVARIANT, TIME_NOSECONDS, MakeTime(2002, 12, 1), nullptr), u"12:00 AM");
}

TEST(FormatCalls, BufferRules) {
    const SYSTEMTIME date = MakeTime(2002, 12, 7);
    // A null buffer with capacity 0 asks for the size needed, terminator included: "12/7/2002" is
    // 9 units plus 1, which gives 10.
    EXPECT_EQ(GetDateFormatW(kEnUs, 0, &date, nullptr, nullptr, 0), 10);  // "12/7/2002" and terminator
    WCHAR exact[10];
    // A capacity of exactly that size succeeds and returns the same count.
    EXPECT_EQ(GetDateFormatW(kEnUs, 0, &date, nullptr, exact, 10), 10);
    EXPECT_EQ(std::u16string(exact), u"12/7/2002");

    // The first unit starts as 'x', so the check below shows that a failed call leaves an empty
    // string.
    WCHAR small[9] = {u'x'};
    SetLastError(0);
    // One unit short of the needed 10 makes the call fail with 0.
    EXPECT_EQ(GetDateFormatW(kEnUs, 0, &date, nullptr, small, 9), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[0], 0);

    const SYSTEMTIME time = MakeTime(2002, 12, 7, 9, 5, 0);
    // "9:05 AM" is 7 units plus the terminator; the next call offers 7 and so must fail.
    EXPECT_EQ(GetTimeFormatW(kEnUs, TIME_NOSECONDS, &time, nullptr, nullptr, 0), 8);  // "9:05 AM"
    SetLastError(0);
    EXPECT_EQ(GetTimeFormatW(kEnUs, TIME_NOSECONDS, &time, nullptr, small, 7), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(FormatCalls, BadArgumentsAreRefused) {
    // Static storage lets the captureless lambdas below use these values and still convert to the
    // plain function pointer that Case::call holds.
    static const SYSTEMTIME good = MakeTime(2002, 12, 7, 9, 5, 0);
    static const SYSTEMTIME february30 = MakeTime(2002, 2, 30);
    static const SYSTEMTIME month13 = MakeTime(2002, 13, 1);
    static const SYSTEMTIME hour24 = MakeTime(2002, 12, 7, 24, 0, 0);
    static const SYSTEMTIME minute60 = MakeTime(2002, 12, 7, 10, 60, 0);
    static WCHAR out[64];
    struct Case {
        const char* what;
        int (*call)();
        LONG error;
    } const cases[] = {
        {"30 February", [] { return GetDateFormatW(kEnUs, 0, &february30, nullptr, out, 64); }, ERROR_INVALID_PARAMETER},
        {"month 13", [] { return GetDateFormatW(kEnUs, 0, &month13, nullptr, out, 64); }, ERROR_INVALID_PARAMETER},
        {"unknown LCID", [] { return GetDateFormatW(0x2222, 0, &good, nullptr, out, 64); }, ERROR_INVALID_PARAMETER},
        {"picture and DATE_SHORTDATE", [] { return GetDateFormatW(kEnUs, DATE_SHORTDATE, &good, u"d", out, 64); },
         ERROR_INVALID_FLAGS},
        {"short and long", [] { return GetDateFormatW(kEnUs, DATE_SHORTDATE | DATE_LONGDATE, &good, nullptr, out, 64); },
         ERROR_INVALID_FLAGS},
        {"unknown date flag", [] { return GetDateFormatW(kEnUs, 0x40, &good, nullptr, out, 64); }, ERROR_INVALID_FLAGS},
        {"null buffer with capacity", [] { return GetDateFormatW(kEnUs, 0, &good, nullptr, nullptr, 5); },
         ERROR_INVALID_PARAMETER},
        {"hour 24", [] { return GetTimeFormatW(kEnUs, 0, &hour24, nullptr, out, 64); }, ERROR_INVALID_PARAMETER},
        {"minute 60", [] { return GetTimeFormatW(kEnUs, 0, &minute60, nullptr, out, 64); }, ERROR_INVALID_PARAMETER},
        {"unknown time flag", [] { return GetTimeFormatW(kEnUs, 0x100, &good, nullptr, out, 64); }, ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared first so that a stale error code cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
    }
}

}  // namespace
