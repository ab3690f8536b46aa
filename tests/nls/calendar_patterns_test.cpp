// The patterns read straight from ICU's data must be the ones ICU's date
// formatter and pattern generator give for what the locale data asks (every
// style, the year and month), for every locale the device offers, and every
// locale must find them there (else its first use is slow).
#include "nls/calendar_patterns.h"

#include <gtest/gtest.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <memory>

#include "nls/locale_data.h"

namespace {

std::u16string FormatterPattern(const icu::Locale& locale, icu::DateFormat::EStyle date,
                                icu::DateFormat::EStyle time) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(date, time, locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (simple == nullptr) return u"(no formatter)";
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return std::u16string(pattern.getBuffer(), static_cast<size_t>(pattern.length()));
}

TEST(CalendarPatterns, EveryLocaleReadsWhatIcuFormatsWith) {
    using icu::DateFormat;
    for (const nls::SupportedLocale& entry : nls::SupportedLocaleTable()) {
        SCOPED_TRACE(entry.icuName);
        icu::Locale locale(entry.icuName);
        for (DateFormat::EStyle style : {DateFormat::kFull, DateFormat::kLong, DateFormat::kMedium, DateFormat::kShort}) {
            SCOPED_TRACE(testing::Message() << "style " << style);
            EXPECT_EQ(nls::StyleResourcePattern(entry.icuName, style + DateFormat::kDateOffset),
                      FormatterPattern(locale, style, DateFormat::kNone));
            EXPECT_EQ(nls::StyleResourcePattern(entry.icuName, style), FormatterPattern(locale, DateFormat::kNone, style));
        }
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        ASSERT_TRUE(U_SUCCESS(status));
        icu::UnicodeString best = generator->getBestPattern(u"yMMMM", status);
        EXPECT_EQ(nls::AvailableFormatPattern(entry.icuName, "yMMMM"),
                  std::u16string(best.getBuffer(), static_cast<size_t>(best.length())));
    }
}

TEST(CalendarPatterns, MissingItemsAndLocalesGiveNothing) {
    EXPECT_EQ(nls::StyleResourcePattern("en_US", 99), std::nullopt);
    EXPECT_EQ(nls::AvailableFormatPattern("en_US", "no such skeleton"), std::nullopt);
    // An unknown locale reads root's patterns, as ICU formats it.
    EXPECT_EQ(nls::StyleResourcePattern("xx_YY", 7), nls::StyleResourcePattern("root", 7));
}

}  // namespace
