// ParseLocaleDateTime: reads back what GetDateFormatW (short date picture)
// and GetTimeFormatW (time picture, with or without seconds and designator)
// write, so restriction texts round-trip in every locale.
#include <unicode/uchar.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "nls/civil.h"
#include "pim/civil.h"
#include "nls/device_locale.h"
#include "nls/format_fields.h"

namespace {

using nls::LocaleData;
using nls::PictureToken;

// Time fields stay 0 when the text holds only a date.
struct Fields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::optional<bool> pm;  // set when a designator was read
};

// Only space and tab count as blanks.
bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

const WCHAR* SkipBlanks(const WCHAR* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// Reads at most maxDigits digits and leaves p on the first unread one. With a limit of 2, "123"
// gives 12 and leaves p on '3'. digitCount is set even when nothing was read.
std::optional<int> ReadNumber(const WCHAR*& p, int maxDigits, int* digitCount = nullptr) {
    int value = 0;
    int digits = 0;
    while (digits < maxDigits && *p >= u'0' && *p <= u'9') {
        value = value * 10 + (*p - u'0');
        ++p;
        ++digits;
    }
    if (digitCount != nullptr) *digitCount = digits;
    if (digits == 0) return std::nullopt;
    return value;
}

// A blank in the picture matches one or more blanks in the text.
bool MatchLiteral(const WCHAR*& p, const PictureToken& token) {
    // The literal is rebuilt exactly as the formatter writes it. Non-blank characters must match
    // exactly, case included.
    std::u16string literal;
    nls::AppendLiteral(literal, token);
    for (WCHAR c : literal) {
        if (IsBlank(c)) {
            if (!IsBlank(*p)) return false;
            p = SkipBlanks(p);
            continue;
        }
        if (*p != c) return false;
        ++p;
    }
    return true;
}

// An empty word never matches, so an empty era or designator consumes nothing. The comparison is
// unit by unit, with simple case folding, and stops at the terminator.
bool StartsWithFolded(const WCHAR* p, const std::u16string& word) {
    if (word.empty()) return false;
    for (WCHAR c : word) {
        if (*p == 0 || u_foldCase(*p, U_FOLD_CASE_DEFAULT) != u_foldCase(c, U_FOLD_CASE_DEFAULT)) return false;
        ++p;
    }
    return true;
}

// Index of the longest name in `lists` that `p` starts with; advances `p`.
template <size_t N>
std::optional<int> ReadName(const WCHAR*& p, std::initializer_list<const std::array<std::u16string, N>*> lists) {
    // The longest match wins across all lists: with "Jun" and "June" listed, "June 5" matches
    // "June" and leaves p on the blank. The index is the position inside its list. When nothing
    // matches, p does not move.
    size_t bestLength = 0;
    std::optional<int> best;
    for (const auto* list : lists) {
        for (size_t i = 0; i < N; ++i) {
            const std::u16string& name = (*list)[i];
            if (name.size() > bestLength && StartsWithFolded(p, name)) {
                bestLength = name.size();
                best = static_cast<int>(i);
            }
        }
    }
    p += bestLength;
    return best;
}

bool ReadYear(const WCHAR*& p, Fields& fields) {
    int digits = 0;
    std::optional<int> year = ReadNumber(p, 5, &digits);
    if (!year) return false;
    // Two digits are read in the window 1930..2029.
    fields.year = digits > 2 ? *year : (*year < 30 ? 2000 + *year : 1900 + *year);
    return true;
}

bool ReadDateField(const WCHAR*& p, const LocaleData& data, const PictureToken& token, Fields& fields) {
    switch (token.letter) {
        case u'd': {
            // A weekday name is read and checked, but its value is dropped; the weekday is
            // computed from the date at the end.
            if (token.count >= 3) return ReadName(p, {&data.dayNames, &data.abbrevDayNames}).has_value();
            std::optional<int> day = ReadNumber(p, 2);
            fields.day = day.value_or(0);
            return day.has_value();
        }
        case u'M': {
            std::optional<int> month = token.count >= 3
                ? ReadName(p, {&data.monthNames, &data.abbrevMonthNames, &data.genitiveMonthNames,
                               &data.genitiveAbbrevMonthNames})
                : ReadNumber(p, 2);
            if (!month) return false;
            // A name gives a zero-based index, hence the +1. A number is already 1..12 or fails
            // validation.
            fields.month = token.count >= 3 ? *month + 1 : *month;
            return true;
        }
        case u'y': return ReadYear(p, fields);
        case u'g':
            // The era is optional: it is consumed when present and skipped otherwise.
            if (StartsWithFolded(p, data.era)) p += data.era.size();
            return true;
        default: return false;
    }
}

bool ReadDate(const WCHAR*& p, const LocaleData& data, Fields& fields) {
    // Only the short date picture is read, whatever the locale's other pictures are.
    nls::PictureScanner scanner(data.shortDate.c_str(), nls::kDateLetters);
    PictureToken token;
    while (scanner.Next(token)) {
        bool ok = token.field ? ReadDateField(p, data, token, fields) : MatchLiteral(p, token);
        if (!ok) return false;
    }
    return true;
}

bool ReadDesignator(const WCHAR*& p, const LocaleData& data, Fields& fields) {
    // The whole designator first, then its first character alone.
    for (const std::u16string* word : {&data.am, &data.pm}) {
        if (StartsWithFolded(p, *word)) {
            p += word->size();
            fields.pm = word == &data.pm;
            return true;
        }
    }
    for (const std::u16string* word : {&data.am, &data.pm}) {
        // This matches the one-letter form that the formatter writes for a single 't'. AM is tried
        // first, so when AM and PM share a first letter, the letter reads as AM.
        if (!word->empty() && StartsWithFolded(p, word->substr(0, 1))) {
            ++p;
            fields.pm = word == &data.pm;
            return true;
        }
    }
    return false;
}

bool ReadTime(const WCHAR*& p, const LocaleData& data, const std::vector<PictureToken>& tokens, Fields& fields) {
    for (const PictureToken& token : tokens) {
        if (!token.field) {
            if (!MatchLiteral(p, token)) return false;
            continue;
        }
        std::optional<int> value;
        switch (token.letter) {
            // 'h' and 'H' are stored alike. The 12-hour conversion happens later in
            // ApplyDesignator.
            case u'h': case u'H': value = ReadNumber(p, 2); fields.hour = value.value_or(0); break;
            case u'm': value = ReadNumber(p, 2); fields.minute = value.value_or(0); break;
            case u's': value = ReadNumber(p, 2); fields.second = value.value_or(0); break;
            // The designator sets fields.pm itself. Setting value to 0 lets the check below pass.
            case u't': if (!ReadDesignator(p, data, fields)) return false; value = 0; break;
            default: return false;
        }
        if (!value) return false;
    }
    return true;
}

// The time picture in each form the formatter can write it.
bool ReadAnyTime(const WCHAR* p, const LocaleData& data, Fields& fields) {
    // The forms are tried in order, and the first that consumes the whole rest of the text
    // (trailing blanks aside) wins.
    static constexpr DWORD kForms[] = {0,
                                       TIME_NOSECONDS,
                                       TIME_NOTIMEMARKER,
                                       TIME_NOSECONDS | TIME_NOTIMEMARKER,
                                       TIME_FORCE24HOURFORMAT,
                                       TIME_FORCE24HOURFORMAT | TIME_NOSECONDS};
    std::vector<PictureToken> tokens;
    for (DWORD flags : kForms) {
        nls::TimeTokens(tokens, data.timeFormat.c_str(), flags);
        // The attempt is made on a copy, so a form that fails part-way leaves the fields untouched
        // for the next form.
        Fields attempt = fields;
        const WCHAR* q = p;
        if (ReadTime(q, data, tokens, attempt) && *SkipBlanks(q) == 0) {
            fields = attempt;
            return true;
        }
    }
    return false;
}

// Applies only when a designator was read. Then the hour must be 1..12: 12 AM gives 0, 12 PM gives
// 12, and 3 PM gives 15.
bool ApplyDesignator(Fields& fields) {
    if (!fields.pm) return true;
    if (fields.hour < 1 || fields.hour > 12) return false;
    fields.hour = fields.hour % 12 + (*fields.pm ? 12 : 0);
    return true;
}

}  // namespace

bool ParseLocaleDateTime(LCID locale, LPCWSTR text, SYSTEMTIME* out) {
    const LocaleData* data = nls::ResolveLocale(locale);
    if (data == nullptr || text == nullptr || out == nullptr) return false;
    Fields fields;
    const WCHAR* p = SkipBlanks(text);
    if (!ReadDate(p, *data, fields)) return false;
    const WCHAR* timeStart = SkipBlanks(p);
    if (*timeStart != 0) {
        // timeStart == p means no blank separates the date from the time, which is rejected.
        // Trailing blanks alone leave a date with time 00:00:00.
        if (timeStart == p || !ReadAnyTime(timeStart, *data, fields)) return false;
    }
    if (!ApplyDesignator(fields)) return false;
    SYSTEMTIME result{};
    result.wYear = static_cast<WORD>(fields.year);
    result.wMonth = static_cast<WORD>(fields.month);
    result.wDay = static_cast<WORD>(fields.day);
    result.wHour = static_cast<WORD>(fields.hour);
    result.wMinute = static_cast<WORD>(fields.minute);
    result.wSecond = static_cast<WORD>(fields.second);
    // The year is checked before the WORD cast can hide it: 67137 would wrap to 1601 and pass
    // IsValidDate.
    if (fields.year > 30827 || !nls::IsValidDate(result) || !nls::IsValidTime(result)) return false;
    // The weekday is always computed from the date, never taken from the text.
    result.wDayOfWeek = static_cast<WORD>(pim::WeekdayFromDays(pim::DaysFromCivil(fields.year, fields.month, fields.day)));
    *out = result;
    return true;
}
