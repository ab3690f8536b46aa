/*
 * Builds the plug-in's short locale texts (time of day, month and day, a full date picture,
 * two-letter day names) from the user-default locale. Each text is assembled from separate locale
 * settings into a picture string that GetTimeFormatW or GetDateFormatW then fills, or is read
 * directly for day names. FormatShortTime, FormatMonthDay and BuildDatePicture each return their
 * own static 32-character buffer, which the next call of the same function overwrites. IsNoDate
 * checks for the missing-date value.
 */
#include "plugin/calendar/locale_text.h"

#include "platform/kernel.h"
#include "platform/nls.h"

namespace {

constexpr int kResultCapacity = 32;

// Numeric locale settings arrive as text and are parsed as decimal numbers.
long LocaleNumber(LCTYPE type) {
    WCHAR text[10] = {0};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 10);
    return _wtol(text);
}

// Cleared first so the caller gets an empty string when nothing is written.
void LocaleString(LCTYPE type, WCHAR (&text)[32]) {
    text[0] = 0;
    GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 32);
}

// wDayOfWeek (0 = Sunday) to the abbreviated name numbered from Monday.
constexpr LCTYPE kAbbrevDayName[7] = {LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2,
                                      LOCALE_SABBREVDAYNAME3, LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5,
                                      LOCALE_SABBREVDAYNAME6};

}  // namespace

LPCWSTR FormatShortTime(const SYSTEMTIME* time) {
    static WCHAR result[kResultCapacity];
    bool clock24 = LocaleNumber(LOCALE_ITIME) == 1;
    WCHAR separator[32];
    WCHAR am[32];
    WCHAR pm[32];
    LocaleString(LOCALE_STIME, separator);
    LocaleString(LOCALE_S1159, am);
    LocaleString(LOCALE_S2359, pm);
    // Only the designator's first character is kept, so with "AM"/"PM" the mark is "A" or "P".
    WCHAR mark = time->wHour < 12 ? am[0] : pm[0];

    const WCHAR* minutes = u"mm";
    // On a 12-hour clock a full hour drops its minutes and separator: with ":" and "PM", 21:00
    // gives picture "h" and "9P", while 21:30 gives "h:mm" and "9:30P".
    if (!clock24 && time->wMinute == 0) {
        minutes = u"";
        separator[0] = 0;
    }
    WCHAR picture[80];
    // A single "h" or "H" shows the hour without a leading zero.
    wsprintfW(picture, u"%s%s%s", clock24 ? u"H" : u"h", separator, minutes);
    result[0] = 0;
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, time, picture, result, kResultCapacity);
    if (!clock24 && mark != 0) {
        // Room for the mark is left even when the time fills the buffer.
        size_t length = wcslen(result);
        // A 31-character time is cut to 30, so the mark lands in slot 30 and the terminator in
        // slot 31.
        if (length + 1 >= kResultCapacity) length = kResultCapacity - 2;
        result[length] = mark;
        result[length + 1] = 0;
    }
    return result;
}

LPCWSTR FormatMonthDay(const SYSTEMTIME* date) {
    static WCHAR result[kResultCapacity];
    WCHAR separator[32];
    LocaleString(LOCALE_SDATE, separator);
    WCHAR picture[80];
    // Only order 1 puts the day first; every other order, year-first included, gives month first:
    // 28 December with "/" reads "12/28" or "28/12".
    bool dayFirst = LocaleNumber(LOCALE_IDATE) == 1;
    wsprintfW(picture, u"%s%s%s", dayFirst ? u"d" : u"M", separator, dayFirst ? u"M" : u"d");
    result[0] = 0;
    GetDateFormatW(LOCALE_USER_DEFAULT, 0, date, picture, result, kResultCapacity);
    return result;
}

LPCWSTR BuildDatePicture() {
    static WCHAR result[kResultCapacity];
    long order = LocaleNumber(LOCALE_IDATE);
    const WCHAR* day = LocaleNumber(LOCALE_IDAYLZERO) == 1 ? u"dd" : u"d";
    const WCHAR* month = LocaleNumber(LOCALE_IMONLZERO) == 1 ? u"MM" : u"M";
    const WCHAR* year = u"yyyy";
    WCHAR separator[32];
    LocaleString(LOCALE_SDATE, separator);
    // Order 0 gives month, day, year; 1 gives day, month, year; any other value gives year, month,
    // day.
    const WCHAR* first = order == 0 ? month : order == 1 ? day : year;
    const WCHAR* second = order == 0 ? day : month;
    const WCHAR* third = order == 0 || order == 1 ? year : day;
    // A long separator could overflow the 32-character result; cut it.
    _snwprintf(result, kResultCapacity, u"%s'%s'%s'%s'%s", first, separator, second, separator, third);
    return result;
}

void GetDayInitials(WORD dayOfWeek, LPWSTR out) {
    WCHAR name[32];
    // % 7 keeps any dayOfWeek inside the table; out must hold three characters.
    LocaleString(kAbbrevDayName[dayOfWeek % 7], name);
    out[0] = name[0];
    // A one-letter name copies its terminator into out[1]; an empty name leaves out empty.
    out[1] = name[0] != 0 ? name[1] : 0;
    out[2] = 0;
}

// Only year, month and day are compared, so any time on 1 January 4501 counts as no date.
int IsNoDate(const SYSTEMTIME* date) {
    return date->wYear == NoDate.wYear && date->wMonth == NoDate.wMonth && date->wDay == NoDate.wDay ? 1 : 0;
}
