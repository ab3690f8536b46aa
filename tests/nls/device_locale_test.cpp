// Choosing the device locale by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "nls/nls_test_util.h"
#include "support/locale_guard.h"

namespace {

TEST(DeviceLocale, SupportsTheEightRequiredLocalesWithEnUsFirst) {
    auto names = SupportedLocales();
    ASSERT_FALSE(names.empty());
    // The list is checked by position as well as content: en-US must be at index 0.
    EXPECT_STREQ(names[0], "en-US");
    for (const char* required : {"en-US", "en-GB", "de-DE", "fr-FR", "nl-NL", "sv-SE", "fi-FI", "ja-JP"}) {
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const char* n) { return std::string(n) == required; }))
            << required;
    }
}

TEST(DeviceLocale, AcceptsNameSpellingsAndHandsTheLocaleToChildren) {
    LocaleGuard guard("en-US");
    // Lower case with an underscore is accepted and normalised to the hyphenated form sv-SE.
    ASSERT_TRUE(SetDeviceLocale("sv_se"));
    EXPECT_STREQ(GetDeviceLocale(), "sv-SE");
    // The same change reaches the user default LCID, the environment variable handed to children,
    // and the locale values, here the short date yyyy-MM-dd.
    EXPECT_EQ(GetUserDefaultLCID(), 0x041Du);
    EXPECT_STREQ(std::getenv("DAYBRITE_LOCALE"), "sv-SE");
    EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE), u"yyyy-MM-dd");
}

TEST(DeviceLocale, RefusesUnknownNamesAndKeepsTheLocale) {
    LocaleGuard guard("fr-FR");
    // Each name is refused and fr-FR stays: an unknown region, a bare language, an extra subtag,
    // empty text and a trailing space.
    for (const char* bad : {"xx-XX", "de", "de-DE-x", "", "en-US "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SetDeviceLocale(bad));
        EXPECT_STREQ(GetDeviceLocale(), "fr-FR");
    }
    EXPECT_FALSE(SetDeviceLocale(nullptr));
    EXPECT_EQ(LocaleNameToLCID("xx-XX"), 0u);
    EXPECT_EQ(LocaleNameToLCID("ja-JP"), 0x0411u);
}

TEST(DeviceLocale, EverySupportedLocaleHasItsValues) {
    // ICU data missing for a listed locale would show here, not on a device.
    for (const char* name : SupportedLocales()) {
        SCOPED_TRACE(name);
        LCID lcid = LocaleNameToLCID(name);
        // Each listed locale must yield a short date format and non-empty date separator, AM text
        // and day name.
        EXPECT_NE(LocaleText(lcid, LOCALE_SSHORTDATE), u"<failed>");
        EXPECT_NE(LocaleText(lcid, LOCALE_SDATE), u"");
        EXPECT_NE(LocaleText(lcid, LOCALE_S1159), u"");
        EXPECT_NE(LocaleText(lcid, LOCALE_SABBREVDAYNAME7), u"");
    }
}

}  // namespace
