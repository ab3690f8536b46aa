/*
 * Builds each supported locale's LocaleData from ICU. Patterns come from resource lookups first,
 * with ICU formatters as the fallback, and are converted into pictures. Orders, leading zeros and
 * separators are derived by scanning those pictures. Names, week rules, number symbols and display
 * names are read directly from ICU. LocaleDataAt builds a locale lazily under a mutex and
 * publishes it through an atomic pointer; a failed build stores null, so the next call tries
 * again.
 */
#include "nls/locale_data.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ulocdata.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "nls/calendar_patterns.h"
#include "nls/icu_pattern.h"
#include "nls/picture.h"

namespace nls {

namespace {

// The position in this table is the index LocaleDataAt takes; each entry holds the name, LCID, ICU
// name, three-letter abbreviation and dialling code.
constexpr SupportedLocale kLocales[] = {
    {"en-US", 0x0409, "en_US", "ENU", 1},   {"en-GB", 0x0809, "en_GB", "ENG", 44},
    {"de-DE", 0x0407, "de_DE", "DEU", 49},  {"fr-FR", 0x040C, "fr_FR", "FRA", 33},
    {"nl-NL", 0x0413, "nl_NL", "NLD", 31},  {"sv-SE", 0x041D, "sv_SE", "SVE", 46},
    {"fi-FI", 0x040B, "fi_FI", "FIN", 358}, {"ja-JP", 0x0411, "ja_JP", "JPN", 81},
    {"en-AU", 0x0C09, "en_AU", "ENA", 61},  {"es-ES", 0x0C0A, "es_ES", "ESN", 34},
    {"it-IT", 0x0410, "it_IT", "ITA", 39},  {"da-DK", 0x0406, "da_DK", "DAN", 45},
    {"nb-NO", 0x0414, "nb_NO", "NOR", 47},  {"pl-PL", 0x0415, "pl_PL", "PLK", 48},
    {"pt-BR", 0x0416, "pt_BR", "PTB", 55},
};
constexpr size_t kLocaleCount = sizeof(kLocales) / sizeof(kLocales[0]);

std::u16string FromIcu(const icu::UnicodeString& text) {
    // Copies the UTF-16 units by length, so no terminator in the ICU buffer is needed.
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

std::u16string FromAscii(const char* text) {
    std::u16string out;
    // Widens each byte to one UTF-16 unit, which is right only for ASCII input such as ICU's
    // language and country codes.
    for (; *text != 0; ++text) out.push_back(static_cast<char16_t>(*text));
    return out;
}

// The ICU pattern of a date style (time kNone) or a time style (date
// kNone); nullopt when ICU fails.
std::optional<std::u16string> StylePattern(const SupportedLocale& entry, icu::DateFormat::EStyle dateStyle,
                                           icu::DateFormat::EStyle timeStyle) {
    // Date styles are offset by kDateOffset so that a date style and a time style of the same size
    // look up different resource entries.
    const int index = dateStyle != icu::DateFormat::kNone ? dateStyle + icu::DateFormat::kDateOffset : timeStyle;
    if (auto pattern = StyleResourcePattern(entry.icuName, index)) return pattern;
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, icu::Locale(entry.icuName)));
    // Only SimpleDateFormat exposes its pattern through toPattern; any other formatter type ends
    // in nullopt.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (simple == nullptr) return std::nullopt;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return FromIcu(pattern);
}

// For a skeleton the locale lists with the widths it asks for (the year and
// month), the generator's answer is the listed pattern.
std::optional<std::u16string> SkeletonPattern(const SupportedLocale& entry, const char* skeleton) {
    if (auto pattern = AvailableFormatPattern(entry.icuName, skeleton)) return pattern;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(entry.icuName), status));
    if (U_FAILURE(status)) return std::nullopt;
    // US_INV reads the skeleton as invariant ASCII characters, which the short letter skeletons
    // such as "yMMMM" are.
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton, -1, US_INV), status);
    if (U_FAILURE(status)) return std::nullopt;
    return FromIcu(pattern);
}

bool IsDateNumberField(const PictureToken& token) {
    // Any M run counts, so a month name also fixes the date order; ddd and dddd are weekday names
    // and do not count.
    return token.field && (token.letter == u'M' || token.letter == u'y' || (token.letter == u'd' && token.count <= 2));
}

// Order of day, month and year in a date picture: 0 MDY, 1 DMY, 2 YMD.
int DateOrder(const std::u16string& picture) {
    PictureScanner scanner(picture.c_str(), kDateLetters);
    PictureToken token;
    while (scanner.Next(token)) {
        if (!IsDateNumberField(token)) continue;
        // The first numeric field decides: "dd.MM.yyyy" gives 1, "yyyy/M/d" gives 2, and a picture
        // with no numeric field falls through to 0.
        return token.letter == u'M' ? 0 : token.letter == u'd' ? 1 : 2;
    }
    return 0;
}

// The literal text between the first two fields that `isField` accepts.
template <typename Predicate>
std::u16string SeparatorAfterFirstField(const std::u16string& picture, std::u16string_view letters, Predicate isField) {
    PictureScanner scanner(picture.c_str(), letters);
    PictureToken token;
    bool seenField = false;
    std::u16string separator;
    // Literal tokens are collected only after the first accepted field; fields that `isField`
    // rejects are skipped without adding text. "M/d/yyyy" gives "/". With a single accepted field,
    // the text after it up to the end is returned.
    while (scanner.Next(token)) {
        if (isField(token)) {
            if (seenField) return separator;
            seenField = true;
        } else if (seenField && !token.field) {
            AppendLiteral(separator, token);
        }
    }
    return separator;
}

int FieldWidth(const std::u16string& picture, std::u16string_view letters, char16_t letter) {
    PictureScanner scanner(picture.c_str(), letters);
    PictureToken token;
    while (scanner.Next(token)) {
        // The count limit on d stops a weekday run (ddd, dddd) from being taken as the day width;
        // 0 means the letter is absent.
        if (token.field && token.letter == letter && (letter != u'd' || token.count <= 2)) return token.count;
    }
    return 0;
}

void DeriveDateValues(LocaleData& data) {
    data.dateOrder = DateOrder(data.shortDate);
    data.longDateOrder = DateOrder(data.longDate);
    data.dateSeparator = SeparatorAfterFirstField(data.shortDate, kDateLetters, IsDateNumberField);
    // The widths come from the short date only: "dd.MM.yyyy" gives day and month leading zeros of
    // 1 and century 1.
    data.dayLeadingZero = FieldWidth(data.shortDate, kDateLetters, u'd') == 2 ? 1 : 0;
    data.monthLeadingZero = FieldWidth(data.shortDate, kDateLetters, u'M') == 2 ? 1 : 0;
    data.century = FieldWidth(data.shortDate, kDateLetters, u'y') >= 4 ? 1 : 0;
}

void DeriveTimeValues(LocaleData& data) {
    PictureScanner scanner(data.timeFormat.c_str(), kTimeLetters);
    PictureToken token;
    bool hourSeen = false;
    // The last hour field seen sets clock24 and the hour's leading zero. A tt before any hour sets
    // timeMarkBefore, which otherwise keeps its default of 0; "tt h:mm:ss" gives timeMarkBefore 1
    // and clock24 0.
    while (scanner.Next(token)) {
        if (!token.field) continue;
        if (token.letter == u'h' || token.letter == u'H') {
            hourSeen = true;
            data.clock24 = token.letter == u'H' ? 1 : 0;
            data.hourLeadingZero = token.count >= 2 ? 1 : 0;
        } else if (token.letter == u't' && !hourSeen) {
            data.timeMarkBefore = 1;
        }
    }
    auto isClockField = [](const PictureToken& t) {
        return t.field && (t.letter == u'h' || t.letter == u'H' || t.letter == u'm' || t.letter == u's');
    };
    // Only h, H, m and s count, so "HH:mm:ss" gives ":" and a designator between fields is
    // skipped.
    data.timeSeparator = SeparatorAfterFirstField(data.timeFormat, kTimeLetters, isClockField);
}

bool ReadNames(const icu::Locale& locale, LocaleData& data) {
    using Symbols = icu::DateFormatSymbols;
    UErrorCode status = U_ZERO_ERROR;
    Symbols symbols(locale, status);
    if (U_FAILURE(status)) return false;
    int32_t count = 0;
    // ICU's weekday arrays leave slot 0 unused and put Sunday at 1, which matches the data's
    // Sunday-first index after the shift by one.
    const icu::UnicodeString* days = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::WIDE);
    const icu::UnicodeString* shortDays = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    if (count < 8) return false;
    for (int i = 0; i < 7; ++i) {
        data.dayNames[i] = FromIcu(days[i + 1]);  // ICU counts Sunday as 1
        data.abbrevDayNames[i] = FromIcu(shortDays[i + 1]);
    }
    // Standalone names serve the plain month values; the format context gives the forms used next
    // to a day number, which are stored as the genitive names. Month names pass through
    // PlainSpaces and day names do not.
    struct MonthSet {
        std::array<std::u16string, 12>& names;
        Symbols::DtContextType context;
        Symbols::DtWidthType width;
    };
    const MonthSet sets[] = {{data.monthNames, Symbols::STANDALONE, Symbols::WIDE},
                             {data.abbrevMonthNames, Symbols::STANDALONE, Symbols::ABBREVIATED},
                             {data.genitiveMonthNames, Symbols::FORMAT, Symbols::WIDE},
                             {data.genitiveAbbrevMonthNames, Symbols::FORMAT, Symbols::ABBREVIATED}};
    for (const MonthSet& set : sets) {
        const icu::UnicodeString* months = symbols.getMonths(count, set.context, set.width);
        if (count < 12) return false;
        for (int i = 0; i < 12; ++i) set.names[i] = PlainSpaces(FromIcu(months[i]));
    }
    const icu::UnicodeString* ampm = symbols.getAmPmStrings(count);
    if (count < 2) return false;
    data.am = PlainSpaces(FromIcu(ampm[0]));
    data.pm = PlainSpaces(FromIcu(ampm[1]));
    const icu::UnicodeString* eras = symbols.getEras(count);
    // The second era name is kept only when ICU lists at least two; otherwise `era` stays empty.
    if (count >= 2) data.era = PlainSpaces(FromIcu(eras[1]));
    return true;
}

bool ReadWeekRules(const icu::Locale& locale, LocaleData& data) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status)) return false;
    int firstDay = calendar->getFirstDayOfWeek(status);  // 1 = Sunday
    if (U_FAILURE(status)) return false;
    // ICU counts 1 Sunday to 7 Saturday; adding 5 modulo 7 maps Monday (2) to 0, Saturday (7) to 5
    // and Sunday (1) to 6.
    data.firstDayOfWeek = (firstDay + 5) % 7;
    uint8_t minimalDays = calendar->getMinimalDaysInFirstWeek();
    // A first week needing all 7 days gives 1 and one needing 4 days gives 2; any other minimum
    // gives 0, the week holding January 1.
    data.firstWeekOfYear = minimalDays == 7 ? 1 : minimalDays == 4 ? 2 : 0;
    return true;
}

bool ReadNumbersAndNames(const icu::Locale& locale, LocaleData& data) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols numbers(locale, status);
    if (U_FAILURE(status)) return false;
    data.decimal = FromIcu(numbers.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    data.thousand = FromIcu(numbers.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    // When the decimal separator is a comma, lists use ";" so the two separators never coincide.
    data.list = data.decimal == u"," ? u";" : u",";
    UMeasurementSystem system = ulocdata_getMeasurementSystem(locale.getName(), &status);
    if (U_FAILURE(status)) return false;
    // Only the US system counts as non-metric; any other system ICU reports gives 1.
    data.metric = system == UMS_US ? 0 : 1;

    // `text` is the output buffer of each display-name call, and each result is copied by FromIcu
    // before the next call overwrites it.
    icu::UnicodeString text;
    data.displayName = FromIcu(locale.getDisplayName(locale, text));
    data.nativeLanguage = FromIcu(locale.getDisplayLanguage(locale, text));
    data.englishLanguage = FromIcu(locale.getDisplayLanguage(icu::Locale::getEnglish(), text));
    data.englishCountry = FromIcu(locale.getDisplayCountry(icu::Locale::getEnglish(), text));
    data.iso639 = FromAscii(locale.getLanguage());
    data.iso3166 = FromAscii(locale.getCountry());
    return true;
}

// The four patterns are fetched before anything else, and any failure returns null before
// deriving. The derived values must follow the picture assignments because they scan those
// pictures.
std::unique_ptr<LocaleData> BuildLocaleData(const SupportedLocale& entry) {
    icu::Locale locale(entry.icuName);
    auto data = std::make_unique<LocaleData>();
    data->locale = &entry;
    auto shortDate = StylePattern(entry, icu::DateFormat::kShort, icu::DateFormat::kNone);
    auto longDate = StylePattern(entry, icu::DateFormat::kFull, icu::DateFormat::kNone);
    auto time = StylePattern(entry, icu::DateFormat::kNone, icu::DateFormat::kMedium);
    auto yearMonth = SkeletonPattern(entry, "yMMMM");
    if (!shortDate || !longDate || !time || !yearMonth) return nullptr;
    data->shortDate = PictureFromIcuPattern(*shortDate);
    data->longDate = PictureFromIcuPattern(*longDate);
    data->timeFormat = PictureFromIcuPattern(*time);
    data->yearMonth = PictureFromIcuPattern(*yearMonth);
    DeriveDateValues(*data);
    DeriveTimeValues(*data);
    if (!ReadNames(locale, *data) || !ReadWeekRules(locale, *data) || !ReadNumbersAndNames(locale, *data)) {
        return nullptr;
    }
    return data;
}

}  // namespace

std::span<const SupportedLocale> SupportedLocaleTable() { return {kLocales, kLocaleCount}; }

std::span<const char* const> SupportedLocaleNames() {
    // The function-local static builds the name list once, in table order, so the indexes match
    // SupportedLocaleTable.
    static const auto names = [] {
        std::array<const char*, kLocaleCount> list{};
        for (size_t i = 0; i < kLocaleCount; ++i) list[i] = kLocales[i].name;
        return list;
    }();
    return {names.data(), names.size()};
}

const LocaleData* LocaleDataAt(size_t index) {
    // Built once and never freed: readers hold plain pointers without a lock.
    static std::atomic<const LocaleData*> cache[kLocaleCount];
    static std::mutex buildMutex;
    if (index >= kLocaleCount) return nullptr;
    // The acquire load pairs with the release store below, so a reader seeing the pointer also
    // sees the fully built object.
    if (const LocaleData* data = cache[index].load(std::memory_order_acquire)) return data;
    std::lock_guard<std::mutex> lock(buildMutex);
    // The re-check under the mutex stops two threads that both missed the fast path from building
    // the same locale twice; the mutex already orders it after any earlier store.
    if (const LocaleData* data = cache[index].load(std::memory_order_relaxed)) return data;
    const LocaleData* built = BuildLocaleData(kLocales[index]).release();
    cache[index].store(built, std::memory_order_release);
    return built;
}

}  // namespace nls
