// National language support: locale values and the date and time pictures.
//
// The device has one locale (default en-US). Its values are derived from
// ICU's patterns and symbols once per locale and cached, so later calls only
// copy text. LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_NEUTRAL and 0
// all mean the device locale; a supported locale's own LCID (0x0407 for
// de-DE …) reads that locale whatever the device uses.
//
// Buffer rules, shared by the three calls: the result is the number of WCHARs
// written including the terminator. A capacity of 0 asks for the size needed
// and writes nothing. A buffer that is too small is left holding an empty
// text (its first WCHAR 0); the call returns 0 and sets
// ERROR_INSUFFICIENT_BUFFER. Bad arguments (unknown LCID or
// LCTYPE, an invalid date or time, a null buffer with a capacity) return 0 with
// ERROR_INVALID_PARAMETER; conflicting flags return 0 with ERROR_INVALID_FLAGS.
//
// Pictures. Dates: d dd (day), ddd dddd (abbreviated, full weekday name),
// M MM (month), MMM MMMM (abbreviated, full month name; the genitive form when
// the picture also shows the day number, as some languages need), y (last
// digit of the year), yy (two digits), yyyy (full year), g gg (era). Times:
// h hh (12-hour), H HH (24-hour), m mm, s ss, t (first character of the AM/PM
// designator), tt (the whole designator). Text in single quotes is copied as
// it is ('' inside quotes is one quote); any other character is copied too.
// Date letters are plain text in a time picture and the other way round.
#pragma once

#include <cstddef>
#include <span>

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

using LCID = DWORD;
using LCTYPE = DWORD;

constexpr LONG ERROR_INVALID_FLAGS = 1004;

// ---- Locale identifiers ------------------------------------------------------
constexpr LCID LOCALE_NEUTRAL = 0x0000;
constexpr LCID LOCALE_INVARIANT = 0x007F;  // en-US values, unaffected by the device
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// ---- Locale values (GetLocaleInfoW) --------------------------------------------
// Numeric values are returned as decimal text ("1"), or as a DWORD when
// LOCALE_RETURN_NUMBER is or'ed in (capacity then counts WCHARs: 2).
constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000;
constexpr LCTYPE LOCALE_RETURN_NUMBER = 0x20000000;

constexpr LCTYPE LOCALE_ILANGUAGE = 0x0001;         // LCID, 4 hex digits
constexpr LCTYPE LOCALE_SLANGUAGE = 0x0002;         // language (country), in its own language
constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x0003;
constexpr LCTYPE LOCALE_SNATIVELANGNAME = 0x0004;
constexpr LCTYPE LOCALE_ICOUNTRY = 0x0005;
constexpr LCTYPE LOCALE_SCOUNTRY = 0x0006;
constexpr LCTYPE LOCALE_SLIST = 0x000C;
constexpr LCTYPE LOCALE_IMEASURE = 0x000D;          // 0 metric, 1 US
constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;
constexpr LCTYPE LOCALE_STHOUSAND = 0x000F;
constexpr LCTYPE LOCALE_SDATE = 0x001D;             // date separator
constexpr LCTYPE LOCALE_STIME = 0x001E;             // time separator
constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;        // short date picture
constexpr LCTYPE LOCALE_SLONGDATE = 0x0020;         // long date picture
constexpr LCTYPE LOCALE_IDATE = 0x0021;             // short date order: 0 MDY, 1 DMY, 2 YMD
constexpr LCTYPE LOCALE_ILDATE = 0x0022;            // long date order, same codes
constexpr LCTYPE LOCALE_ITIME = 0x0023;             // 0 12-hour, 1 24-hour
constexpr LCTYPE LOCALE_ICENTURY = 0x0024;          // 1 four-digit year in the short date
constexpr LCTYPE LOCALE_ITLZERO = 0x0025;           // 1 hour with leading zero
constexpr LCTYPE LOCALE_IDAYLZERO = 0x0026;         // 1 day with leading zero
constexpr LCTYPE LOCALE_IMONLZERO = 0x0027;         // 1 month with leading zero
constexpr LCTYPE LOCALE_S1159 = 0x0028;             // AM designator
constexpr LCTYPE LOCALE_S2359 = 0x0029;             // PM designator
constexpr LCTYPE LOCALE_SDAYNAME1 = 0x002A;         // Monday; ..7 = 0x0030 Sunday
constexpr LCTYPE LOCALE_SDAYNAME2 = 0x002B;
constexpr LCTYPE LOCALE_SDAYNAME3 = 0x002C;
constexpr LCTYPE LOCALE_SDAYNAME4 = 0x002D;
constexpr LCTYPE LOCALE_SDAYNAME5 = 0x002E;
constexpr LCTYPE LOCALE_SDAYNAME6 = 0x002F;
constexpr LCTYPE LOCALE_SDAYNAME7 = 0x0030;
constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x0031;   // Monday; ..7 = 0x0037 Sunday
constexpr LCTYPE LOCALE_SABBREVDAYNAME2 = 0x0032;
constexpr LCTYPE LOCALE_SABBREVDAYNAME3 = 0x0033;
constexpr LCTYPE LOCALE_SABBREVDAYNAME4 = 0x0034;
constexpr LCTYPE LOCALE_SABBREVDAYNAME5 = 0x0035;
constexpr LCTYPE LOCALE_SABBREVDAYNAME6 = 0x0036;
constexpr LCTYPE LOCALE_SABBREVDAYNAME7 = 0x0037;
constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x0038;       // January; ..12 = 0x0043
constexpr LCTYPE LOCALE_SMONTHNAME2 = 0x0039;
constexpr LCTYPE LOCALE_SMONTHNAME3 = 0x003A;
constexpr LCTYPE LOCALE_SMONTHNAME4 = 0x003B;
constexpr LCTYPE LOCALE_SMONTHNAME5 = 0x003C;
constexpr LCTYPE LOCALE_SMONTHNAME6 = 0x003D;
constexpr LCTYPE LOCALE_SMONTHNAME7 = 0x003E;
constexpr LCTYPE LOCALE_SMONTHNAME8 = 0x003F;
constexpr LCTYPE LOCALE_SMONTHNAME9 = 0x0040;
constexpr LCTYPE LOCALE_SMONTHNAME10 = 0x0041;
constexpr LCTYPE LOCALE_SMONTHNAME11 = 0x0042;
constexpr LCTYPE LOCALE_SMONTHNAME12 = 0x0043;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x0044; // ..12 = 0x004F
constexpr LCTYPE LOCALE_SABBREVMONTHNAME2 = 0x0045;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME3 = 0x0046;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME4 = 0x0047;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME5 = 0x0048;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME6 = 0x0049;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME7 = 0x004A;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME8 = 0x004B;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME9 = 0x004C;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME10 = 0x004D;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME11 = 0x004E;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME12 = 0x004F;
constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x0059;   // "de"
constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x005A;  // "DE"
constexpr LCTYPE LOCALE_SNAME = 0x005C;             // "de-DE"
constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x1001;
constexpr LCTYPE LOCALE_SENGCOUNTRY = 0x1002;
constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;       // time picture (with seconds)
constexpr LCTYPE LOCALE_ITIMEMARKPOSN = 0x1005;     // 0 mark after the time, 1 before
constexpr LCTYPE LOCALE_SYEARMONTH = 0x1006;        // year-month picture
constexpr LCTYPE LOCALE_ICALENDARTYPE = 0x1009;     // 1 Gregorian
constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x100C;   // 0 Monday .. 6 Sunday
constexpr LCTYPE LOCALE_IFIRSTWEEKOFYEAR = 0x100D;  // 0 holds 1 Jan, 1 first full week, 2 first 4-day week
constexpr LCTYPE LOCALE_SMONTHNAME13 = 0x100E;      // empty: no 13th month
constexpr LCTYPE LOCALE_SABBREVMONTHNAME13 = 0x100F;

// ---- Flags --------------------------------------------------------------------
constexpr DWORD DATE_SHORTDATE = 0x0001;            // the locale's short date picture
constexpr DWORD DATE_LONGDATE = 0x0002;             // the locale's long date picture
constexpr DWORD DATE_YEARMONTH = 0x0008;            // the locale's year-month picture

constexpr DWORD TIME_NOMINUTESORSECONDS = 0x0001;   // drops minutes and seconds with their separators
constexpr DWORD TIME_NOSECONDS = 0x0002;            // drops seconds with their separator
constexpr DWORD TIME_NOTIMEMARKER = 0x0004;         // drops the AM/PM designator
constexpr DWORD TIME_FORCE24HOURFORMAT = 0x0008;    // h is read as H; the designator is dropped

// Copies the locale value `type` into `data` (capacity in WCHARs).
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int capacity);

// Formats `date` (the current local time when null; wDayOfWeek and the time
// of day are ignored) with `format`, or with the locale's short date picture
// when `format` is null (DATE_LONGDATE / DATE_YEARMONTH pick the others). A
// picture together with a picture flag is ERROR_INVALID_FLAGS.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out, int capacity);

// Formats the time of day of `time` (the current local time when null; the
// date is ignored) with `format`, or with LOCALE_STIMEFORMAT when null. The
// TIME_ flags apply to either.
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out, int capacity);

LCID GetUserDefaultLCID();    // the device locale's LCID
LCID GetSystemDefaultLCID();  // the same: the device has one locale

// ---- The device locale -----------------------------------------------------------
// Names are BCP 47 ("de-DE"; "de_DE" is accepted). The device locale is a
// process setting, not persisted: the host sets it from --locale, and it is
// handed to programs the process starts through DAYBRITE_LOCALE in their
// environment, which a process reads at its first locale call.
//
// Returns false, leaving the locale unchanged, for a name not in
// SupportedLocales().
bool SetDeviceLocale(const char* name);
// The canonical name ("en-US"); valid for the life of the process.
const char* GetDeviceLocale();
// Every name SetDeviceLocale accepts, canonical form, en-US first.
std::span<const char* const> SupportedLocales();
// LCID of a supported locale name; 0 when unknown.
LCID LocaleNameToLCID(const char* name);

// ---- Reading texts back ------------------------------------------------------------
// Reads a date, or a date, one or more blanks and a time, as GetDateFormatW
// and GetTimeFormatW write them for `locale`: the short date picture with any
// year width (a two-digit year means 1930..2029), and the time picture with or
// without seconds, with or without the designator (full, or its first
// character, any case). Leading and trailing blanks are allowed; anything else
// that does not match fails. The time is 00:00:00 when absent. Fills `out`
// (wDayOfWeek included); false and `out` untouched when the text does not read
// as a valid date and time.
bool ParseLocaleDateTime(LCID locale, LPCWSTR text, SYSTEMTIME* out);

}  // extern "C++"

#pragma GCC visibility pop
