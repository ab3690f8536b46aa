// Locale values of the eight locales the device must support, and the
// buffer rules of GetLocaleInfoW.
#include <gtest/gtest.h>

#include "nls/nls_test_util.h"
#include "platform/kernel.h"
#include "support/locale_guard.h"

namespace {

// One expectation: the locale name, the LCTYPE asked for and the exact text LocaleText must return
// for it.
struct ValueCase {
    const char* locale;
    LCTYPE type;
    const char16_t* expected;
};

// What each locale really uses: order, separators, clock, zeros, names.
const ValueCase kValues[] = {
    {"en-US", LOCALE_SSHORTDATE, u"M/d/yyyy"},
    {"en-US", LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
    {"en-US", LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy"},
    {"en-US", LOCALE_IDATE, u"0"},
    {"en-US", LOCALE_ITIME, u"0"},
    {"en-US", LOCALE_S1159, u"AM"},
    {"en-US", LOCALE_S2359, u"PM"},
    {"en-US", LOCALE_SDATE, u"/"},
    {"en-US", LOCALE_IDAYLZERO, u"0"},
    {"en-US", LOCALE_IFIRSTDAYOFWEEK, u"6"},
    {"en-US", LOCALE_SABBREVDAYNAME1, u"Mon"},
    {"en-US", LOCALE_SABBREVDAYNAME7, u"Sun"},
    {"en-US", LOCALE_SDAYNAME3, u"Wednesday"},
    {"en-US", LOCALE_SMONTHNAME12, u"December"},
    {"en-US", LOCALE_SABBREVMONTHNAME9, u"Sep"},
    {"en-US", LOCALE_SNAME, u"en-US"},
    {"en-US", LOCALE_ILANGUAGE, u"0409"},
    {"en-GB", LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
    {"en-GB", LOCALE_STIMEFORMAT, u"HH:mm:ss"},
    {"en-GB", LOCALE_IDATE, u"1"},
    {"en-GB", LOCALE_ITIME, u"1"},
    {"en-GB", LOCALE_ITLZERO, u"1"},
    {"en-GB", LOCALE_IFIRSTDAYOFWEEK, u"0"},
    {"de-DE", LOCALE_SSHORTDATE, u"dd.MM.yyyy"},
    {"de-DE", LOCALE_SLONGDATE, u"dddd, d. MMMM yyyy"},
    {"de-DE", LOCALE_SDATE, u"."},
    {"de-DE", LOCALE_STIME, u":"},
    {"de-DE", LOCALE_IDAYLZERO, u"1"},
    {"de-DE", LOCALE_IMONLZERO, u"1"},
    {"de-DE", LOCALE_SABBREVDAYNAME1, u"Mo"},
    {"de-DE", LOCALE_SMONTHNAME3, u"März"},
    {"fr-FR", LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
    {"fr-FR", LOCALE_SDAYNAME1, u"lundi"},
    {"fr-FR", LOCALE_ITIME, u"1"},
    {"nl-NL", LOCALE_SSHORTDATE, u"dd-MM-yyyy"},
    {"nl-NL", LOCALE_SDATE, u"-"},
    {"nl-NL", LOCALE_IDATE, u"1"},
    {"sv-SE", LOCALE_SSHORTDATE, u"yyyy-MM-dd"},
    {"sv-SE", LOCALE_IDATE, u"2"},
    {"sv-SE", LOCALE_STIMEFORMAT, u"HH:mm:ss"},
    {"fi-FI", LOCALE_SSHORTDATE, u"d.M.yyyy"},
    {"fi-FI", LOCALE_STIMEFORMAT, u"H.mm.ss"},
    {"fi-FI", LOCALE_STIME, u"."},
    {"fi-FI", LOCALE_ITLZERO, u"0"},
    {"fi-FI", LOCALE_IMONLZERO, u"0"},
    {"fi-FI", LOCALE_SMONTHNAME1, u"tammikuu"},
    {"ja-JP", LOCALE_SSHORTDATE, u"yyyy/MM/dd"},
    {"ja-JP", LOCALE_STIMEFORMAT, u"H:mm:ss"},
    {"ja-JP", LOCALE_IDATE, u"2"},
    {"ja-JP", LOCALE_ITIME, u"1"},
    {"ja-JP", LOCALE_SABBREVDAYNAME1, u"月"},  // a one-character name
};

TEST(LocaleValues, EachLocaleGivesItsOwnValues) {
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(testing::Message() << c.locale << " type 0x" << std::hex << c.type);
        // ASSERT ends the test at the first unmapped name, so no value is ever looked up for LCID
        // 0.
        LCID lcid = LocaleNameToLCID(c.locale);
        ASSERT_NE(lcid, 0u);
        EXPECT_EQ(LocaleText(lcid, c.type), c.expected);
    }
}

TEST(LocaleValues, DefaultIdsFollowTheDeviceLocaleAndInvariantDoesNot) {
    // With the device locale set to de-DE, both default ids resolve to it, while LOCALE_INVARIANT
    // keeps en-US's M/d/yyyy.
    LocaleGuard german("de-DE");
    EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE), u"dd.MM.yyyy");
    EXPECT_EQ(LocaleText(LOCALE_SYSTEM_DEFAULT, LOCALE_SSHORTDATE), u"dd.MM.yyyy");
    EXPECT_EQ(LocaleText(LOCALE_INVARIANT, LOCALE_SSHORTDATE), u"M/d/yyyy");
    EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
}

TEST(LocaleValues, ReturnNumberGivesADwordForNumericValuesOnly) {
    // Capacity counts WCHARs, so 2 WCHARs are exactly one DWORD; both calls, with a buffer and
    // without one, report 2 as the size.
    DWORD number[2] = {99, 99};
    auto* buffer = reinterpret_cast<LPWSTR>(number);
    EXPECT_EQ(GetLocaleInfoW(0x041D, LOCALE_IDATE | LOCALE_RETURN_NUMBER, buffer, 2), 2);
    // For 0x041D, LOCALE_IDATE is stored as the number 2, matching sv-SE's "2" text in the table.
    EXPECT_EQ(number[0], 2u);
    EXPECT_EQ(GetLocaleInfoW(0x041D, LOCALE_IDATE | LOCALE_RETURN_NUMBER, nullptr, 0), 2);

    SetLastError(0);
    // LOCALE_SDATE is text, so asking for it as a number fails with ERROR_INVALID_FLAGS; the
    // SetLastError(0) before it ties the error to this call.
    EXPECT_EQ(GetLocaleInfoW(0x041D, LOCALE_SDATE | LOCALE_RETURN_NUMBER, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(LocaleValues, BufferRules) {
    // "M/d/yyyy" is 8 characters: 9 with the terminator.
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SSHORTDATE, nullptr, 0), 9);

    // Nine WCHARs hold the text plus its terminator, and the call returns 9.
    WCHAR exact[9];
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SSHORTDATE, exact, 9), 9);
    EXPECT_EQ(std::u16string(exact), u"M/d/yyyy");

    // Eight WCHARs leave no room for the terminator. small starts with 'x' so the test can see the
    // call clear it to an empty text while returning 0.
    WCHAR small[8] = {u'x'};
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SSHORTDATE, small, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[0], 0) << "a short buffer is left holding an empty text";
}

TEST(LocaleValues, BadArgumentsAreRefused) {
    struct Case {
        const char* what;
        LCID locale;
        LCTYPE type;
        bool nullBuffer;
        int capacity;
    } const cases[] = {
        {"unknown LCID", 0x1234, LOCALE_SDATE, false, 32},
        {"unknown value", 0x0409, 0x7777, false, 32},
        {"null buffer with a capacity", 0x0409, LOCALE_SDATE, true, 32},
        {"negative capacity", 0x0409, LOCALE_SDATE, false, -1},
    };
    // Each case must return 0 with ERROR_INVALID_PARAMETER. Here an unknown LCTYPE gives that
    // error, unlike LOCALE_RETURN_NUMBER on a text value, which gives ERROR_INVALID_FLAGS.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WCHAR buffer[32];
        SetLastError(0);
        EXPECT_EQ(GetLocaleInfoW(c.locale, c.type, c.nullBuffer ? nullptr : buffer, c.capacity), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

}  // namespace
