/*
 * Turns date and time pictures into text. FormatDate scans the picture and appends each field or
 * literal as it goes. Time takes two steps: TimeTokens splits the picture, applies the flags and
 * removes dropped fields together with the literal that joined them, and FormatTime writes the
 * remaining tokens. The parser builds its tokens with the same TimeTokens, so reading follows
 * writing.
 */
#include "nls/format_fields.h"

#include <algorithm>

#include "nls/civil.h"
#include "pim/civil.h"

namespace nls {

namespace {

// Digits are produced least significant first, then written in reverse after zero padding. 7 with
// minDigits 2 gives "07"; 2024 with 2 gives "2024".
void AppendNumber(std::u16string& out, unsigned value, int minDigits) {
    char16_t digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0 && n < 10);
    for (int pad = n; pad < minDigits; ++pad) out.push_back(u'0');
    while (n > 0) out.push_back(digits[--n]);
}

// One or two letters give the number, three give the abbreviated weekday name, and four or more
// the full name.
void AppendDay(std::u16string& out, const LocaleData& data, int count, const SYSTEMTIME& date) {
    if (count <= 2) {
        AppendNumber(out, date.wDay, count);
        return;
    }
    int weekday = pim::WeekdayFromDays(pim::DaysFromCivil(date.wYear, date.wMonth, date.wDay));
    out += count == 3 ? data.abbrevDayNames[weekday] : data.dayNames[weekday];
}

void AppendMonth(std::u16string& out, const LocaleData& data, int count, const SYSTEMTIME& date, bool genitive) {
    if (count <= 2) {
        AppendNumber(out, date.wMonth, count);
        return;
    }
    // Months are 1..12 after IsValidDate, so the index is 0..11.
    size_t index = date.wMonth - 1u;
    if (count == 3) {
        out += genitive ? data.genitiveAbbrevMonthNames[index] : data.abbrevMonthNames[index];
    } else {
        out += genitive ? data.genitiveMonthNames[index] : data.monthNames[index];
    }
}

// Year 2024 gives "4" for y, "24" for yy, and "2024" for three or more letters.
void AppendYear(std::u16string& out, int count, const SYSTEMTIME& date) {
    if (count == 1) {
        AppendNumber(out, date.wYear % 10u, 1);
    } else if (count == 2) {
        AppendNumber(out, date.wYear % 100u, 2);
    } else {
        AppendNumber(out, date.wYear, 4);
    }
}

void AppendTimeField(std::u16string& out, const LocaleData& data, const PictureToken& token, const SYSTEMTIME& time) {
    // The width is capped at 2, so "hhh" writes the same as "hh".
    int width = std::min(token.count, 2);
    switch (token.letter) {
        // Hour 0 gives 12 and hour 13 gives 1.
        case u'h': AppendNumber(out, time.wHour % 12 == 0 ? 12u : time.wHour % 12u, width); break;
        case u'H': AppendNumber(out, time.wHour, width); break;
        case u'm': AppendNumber(out, time.wMinute, width); break;
        case u's': AppendNumber(out, time.wSecond, width); break;
        case u't': {
            // Hours 0..11 take the AM designator. A single 't' writes only its first character.
            const std::u16string& designator = time.wHour < 12 ? data.am : data.pm;
            if (token.count >= 2) {
                out += designator;
            } else if (!designator.empty()) {
                out.push_back(designator[0]);
            }
            break;
        }
        default: break;
    }
}

bool Drops(const PictureToken& token, DWORD flags) {
    if (!token.field) return false;
    if (token.letter == u's') return (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS)) != 0;
    if (token.letter == u'm') return (flags & TIME_NOMINUTESORSECONDS) != 0;
    // Forcing 24-hour format also drops the designator.
    if (token.letter == u't') return (flags & (TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT)) != 0;
    return false;
}

}  // namespace

void FormatDate(std::u16string& out, const LocaleData& data, const WCHAR* picture, const SYSTEMTIME& date) {
    // Month names take the genitive form whenever PictureHasDayNumber reports a day number in the
    // picture.
    bool genitive = PictureHasDayNumber(picture);
    PictureScanner scanner(picture, kDateLetters);
    PictureToken token;
    while (scanner.Next(token)) {
        if (!token.field) {
            AppendLiteral(out, token);
            continue;
        }
        switch (token.letter) {
            case u'd': AppendDay(out, data, token.count, date); break;
            case u'M': AppendMonth(out, data, token.count, date, genitive); break;
            case u'y': AppendYear(out, token.count, date); break;
            case u'g': out += data.era; break;
            default: break;
        }
    }
}

void TimeTokens(std::vector<PictureToken>& tokens, const WCHAR* picture, DWORD flags) {
    tokens.clear();
    PictureScanner scanner(picture, kTimeLetters);
    PictureToken token;
    while (scanner.Next(token)) {
        // 'h' becomes 'H' before any dropping, so a forced 24-hour picture never writes a 12-hour
        // value.
        if ((flags & TIME_FORCE24HOURFORMAT) && token.field && token.letter == u'h') token.letter = u'H';
        tokens.push_back(token);
    }
    for (size_t i = 0; i < tokens.size();) {
        if (!Drops(tokens[i], flags)) {
            ++i;
            continue;
        }
        size_t first = i;
        while (first > 0 && !tokens[first - 1].field) --first;
        size_t last = i + 1;
        if (first == 0) {
            // Nothing before it: the joining text is what follows.
            while (last < tokens.size() && !tokens[last].field) ++last;
        }
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.begin() + static_cast<std::ptrdiff_t>(last));
        // Scanning resumes where the removed run began, so the token that moved into that place is
        // tested as well.
        i = first;
    }
}

void FormatTime(std::u16string& out, const LocaleData& data, const std::vector<PictureToken>& tokens,
                const SYSTEMTIME& time) {
    for (const PictureToken& token : tokens) {
        if (token.field) {
            AppendTimeField(out, data, token, time);
        } else {
            AppendLiteral(out, token);
        }
    }
}

}  // namespace nls
