// The values of one locale, derived from ICU once and then only read.
//
// Pictures are in the platform's picture language, not ICU's. Separators and
// designators have ICU's no-break and narrow spaces turned into plain blanks,
// so the texts the plug-in builds and the restriction parser reads back agree
// in every locale.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "platform/nls.h"

namespace nls {

struct SupportedLocale {
    const char* name;            // canonical BCP 47 name
    LCID lcid;
    const char* icuName;
    const char* abbrevLangName;  // three letters, language and variant
    int countryCode;             // international dialling code
};

// Index 0 is en-US, the default.
std::span<const SupportedLocale> SupportedLocaleTable();
// The same, names only.
std::span<const char* const> SupportedLocaleNames();

struct LocaleData {
    const SupportedLocale* locale;

    std::u16string shortDate;   // LOCALE_SSHORTDATE
    std::u16string longDate;    // LOCALE_SLONGDATE
    std::u16string yearMonth;   // LOCALE_SYEARMONTH
    std::u16string timeFormat;  // LOCALE_STIMEFORMAT, with seconds
    std::u16string dateSeparator;
    std::u16string timeSeparator;
    std::u16string am;
    std::u16string pm;
    int dateOrder = 0;          // 0 MDY, 1 DMY, 2 YMD
    int longDateOrder = 0;
    int clock24 = 0;
    int hourLeadingZero = 0;
    int dayLeadingZero = 0;
    int monthLeadingZero = 0;
    int century = 1;
    int timeMarkBefore = 0;
    int firstDayOfWeek = 0;     // 0 Monday .. 6 Sunday
    int firstWeekOfYear = 0;
    int metric = 1;

    // Indexed by wDayOfWeek, 0 = Sunday.
    std::array<std::u16string, 7> dayNames;
    std::array<std::u16string, 7> abbrevDayNames;
    // Indexed by month - 1. The genitive forms follow a day number.
    std::array<std::u16string, 12> monthNames;
    std::array<std::u16string, 12> abbrevMonthNames;
    std::array<std::u16string, 12> genitiveMonthNames;
    std::array<std::u16string, 12> genitiveAbbrevMonthNames;
    std::u16string era;

    std::u16string displayName;       // "Deutsch (Deutschland)"
    std::u16string nativeLanguage;    // "Deutsch"
    std::u16string englishLanguage;   // "German"
    std::u16string englishCountry;    // "Germany"
    std::u16string iso639;
    std::u16string iso3166;
    std::u16string decimal;
    std::u16string thousand;
    std::u16string list;
};

// Built on first use and kept for the life of the process; thread-safe.
// Null only when ICU cannot give the locale's patterns.
const LocaleData* LocaleDataAt(size_t index);

}  // namespace nls
