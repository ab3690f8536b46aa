// GetLocaleInfoW: one locale value, as text or as a number.
#include <cstring>
#include <optional>
#include <string>

#include "nls/device_locale.h"
#include "nls/output.h"
#include "platform/kernel.h"

namespace {

using nls::LocaleData;

// A numeric value carries both its number and its decimal text, so one result serves both return
// forms; a text value keeps numeric false and number 0.
struct LocaleValue {
    bool numeric = false;
    DWORD number = 0;
    std::u16string text;
};

LocaleValue Number(DWORD number) {
    LocaleValue value;
    value.numeric = true;
    value.number = number;
    std::u16string digits = number == 0 ? u"0" : u"";
    // Digits are prepended from the lowest: 358 gives "8", then "58", then "358"; 0 needs its own
    // start value because the loop would not run.
    for (DWORD n = number; n != 0; n /= 10) digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
    value.text = digits;
    return value;
}

LocaleValue Text(std::u16string_view text) {
    LocaleValue value;
    value.text = text;
    return value;
}

std::optional<LocaleValue> NameValue(const LocaleData& data, LCTYPE type) {
    // Day names are numbered from Monday; the data is indexed from Sunday.
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7) return Text(data.dayNames[(type - LOCALE_SDAYNAME1 + 1) % 7]);
    if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7) {
        return Text(data.abbrevDayNames[(type - LOCALE_SABBREVDAYNAME1 + 1) % 7]);
    }
    if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12) return Text(data.monthNames[type - LOCALE_SMONTHNAME1]);
    if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12) {
        return Text(data.abbrevMonthNames[type - LOCALE_SABBREVMONTHNAME1]);
    }
    // The Gregorian calendar has no thirteenth month, so these types give empty text rather than
    // an error.
    if (type == LOCALE_SMONTHNAME13 || type == LOCALE_SABBREVMONTHNAME13) return Text(u"");
    return std::nullopt;
}

std::optional<LocaleValue> NumericValue(const LocaleData& data, LCTYPE type) {
    switch (type) {
        case LOCALE_ICOUNTRY: return Number(static_cast<DWORD>(data.locale->countryCode));
        // The meaning is inverted here because LOCALE_IMEASURE uses 0 for metric and 1 for US
        // units.
        case LOCALE_IMEASURE: return Number(data.metric ? 0 : 1);
        case LOCALE_IDATE: return Number(static_cast<DWORD>(data.dateOrder));
        case LOCALE_ILDATE: return Number(static_cast<DWORD>(data.longDateOrder));
        case LOCALE_ITIME: return Number(static_cast<DWORD>(data.clock24));
        case LOCALE_ICENTURY: return Number(static_cast<DWORD>(data.century));
        case LOCALE_ITLZERO: return Number(static_cast<DWORD>(data.hourLeadingZero));
        case LOCALE_IDAYLZERO: return Number(static_cast<DWORD>(data.dayLeadingZero));
        case LOCALE_IMONLZERO: return Number(static_cast<DWORD>(data.monthLeadingZero));
        case LOCALE_ITIMEMARKPOSN: return Number(static_cast<DWORD>(data.timeMarkBefore));
        // Every locale here reports the Gregorian calendar type.
        case LOCALE_ICALENDARTYPE: return Number(1);
        case LOCALE_IFIRSTDAYOFWEEK: return Number(static_cast<DWORD>(data.firstDayOfWeek));
        case LOCALE_IFIRSTWEEKOFYEAR: return Number(static_cast<DWORD>(data.firstWeekOfYear));
        case LOCALE_ILANGUAGE: {
            // Four hex digits as text, the plain number with LOCALE_RETURN_NUMBER.
            LocaleValue value = Number(data.locale->lcid);
            static constexpr char16_t kHex[] = u"0123456789abcdef";
            value.text.clear();
            // Shifts of 12, 8, 4 and 0 take the nibbles from the highest, so 0x040C becomes
            // "040c", in lower case.
            for (int shift = 12; shift >= 0; shift -= 4) value.text.push_back(kHex[(data.locale->lcid >> shift) & 0xF]);
            return value;
        }
        default: return std::nullopt;
    }
}

// Types that no case here matches fall through to the day and month names; LOCALE_SCOUNTRY and
// LOCALE_SENGCOUNTRY both give the English country name.
std::optional<LocaleValue> TextValue(const LocaleData& data, LCTYPE type) {
    switch (type) {
        case LOCALE_SLANGUAGE: return Text(data.displayName);
        case LOCALE_SABBREVLANGNAME: {
            std::u16string abbrev;
            for (const char* c = data.locale->abbrevLangName; *c != 0; ++c) abbrev.push_back(static_cast<char16_t>(*c));
            return Text(abbrev);
        }
        case LOCALE_SNATIVELANGNAME: return Text(data.nativeLanguage);
        case LOCALE_SCOUNTRY: return Text(data.englishCountry);
        case LOCALE_SENGLANGUAGE: return Text(data.englishLanguage);
        case LOCALE_SENGCOUNTRY: return Text(data.englishCountry);
        case LOCALE_SLIST: return Text(data.list);
        case LOCALE_SDECIMAL: return Text(data.decimal);
        case LOCALE_STHOUSAND: return Text(data.thousand);
        case LOCALE_SDATE: return Text(data.dateSeparator);
        case LOCALE_STIME: return Text(data.timeSeparator);
        case LOCALE_SSHORTDATE: return Text(data.shortDate);
        case LOCALE_SLONGDATE: return Text(data.longDate);
        case LOCALE_SYEARMONTH: return Text(data.yearMonth);
        case LOCALE_STIMEFORMAT: return Text(data.timeFormat);
        case LOCALE_S1159: return Text(data.am);
        case LOCALE_S2359: return Text(data.pm);
        case LOCALE_SISO639LANGNAME: return Text(data.iso639);
        case LOCALE_SISO3166CTRYNAME: return Text(data.iso3166);
        case LOCALE_SNAME: {
            std::u16string name;
            for (const char* c = data.locale->name; *c != 0; ++c) name.push_back(static_cast<char16_t>(*c));
            return Text(name);
        }
        default: return NameValue(data, type);
    }
}

}  // namespace

// The buffer is checked before the locale is resolved. After that the flag bits are stripped, and
// numeric types are tried first, so they return their decimal text (hex for LOCALE_ILANGUAGE)
// unless LOCALE_RETURN_NUMBER asks for the number.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int capacity) {
    if (!nls::CheckOutput(data, capacity)) return 0;
    const LocaleData* localeData = nls::ResolveLocale(locale);
    if (localeData == nullptr) return nls::Fail(ERROR_INVALID_PARAMETER);
    bool asNumber = (type & LOCALE_RETURN_NUMBER) != 0;
    LCTYPE plainType = type & ~(LOCALE_RETURN_NUMBER | LOCALE_NOUSEROVERRIDE);
    std::optional<LocaleValue> value = NumericValue(*localeData, plainType);
    if (!value) {
        // A known text-only type asked for as a number fails with ERROR_INVALID_FLAGS, while a
        // type that neither table knows fails with ERROR_INVALID_PARAMETER below.
        if (asNumber && TextValue(*localeData, plainType)) return nls::Fail(ERROR_INVALID_FLAGS);
        value = TextValue(*localeData, plainType);
    }
    if (!value) return nls::Fail(ERROR_INVALID_PARAMETER);
    if (!asNumber) return nls::CopyResult(value->text, data, capacity);
    // A DWORD takes two WCHARs.
    constexpr int kNumberSize = static_cast<int>(sizeof(DWORD) / sizeof(WCHAR));
    // With LOCALE_RETURN_NUMBER the capacity counts WCHARs too; capacity 0 asks for the size, 2.
    // The buffer then receives the DWORD's raw bytes with no terminator.
    if (capacity == 0) return kNumberSize;
    if (capacity < kNumberSize) return nls::Fail(ERROR_INSUFFICIENT_BUFFER);
    DWORD number = value->number;
    std::memcpy(data, &number, sizeof number);
    return kNumberSize;
}
