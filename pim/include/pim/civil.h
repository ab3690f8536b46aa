// Proleptic Gregorian calendar arithmetic on day counts: the one place every
// layer turns a calendar day into a count of days and back. Day 0 is
// 1970-01-01; years are March-based inside, so 29 February ends a year.
#pragma once

#include <cstdint>

namespace pim {

// A calendar day. A contact date may lack its year (year 0); month 0 means no
// date at all.
struct PimDate {
    int year = 0;   // 0: a contact date without a year
    int month = 0;  // 1..12; 0: no date at all
    int day = 0;    // 1..31

    constexpr bool IsSet() const { return month != 0; }
    constexpr bool HasYear() const { return year != 0; }
    friend constexpr bool operator==(const PimDate&, const PimDate&) = default;
};

// Division rounding towards minus infinity, for times before an epoch.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// 0 for a month outside 1..12, so a range check against it fails.
constexpr int DaysInMonth(std::int64_t year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 (negative before it), for any year in +-5 million.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    const std::int64_t y = year - (month <= 2);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;                                            // [0, 399]
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;  // [0, 365]
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;  // [0, 146096]
    return era * 146097 + dayOfEra - 719468;
}

constexpr PimDate CivilFromDays(std::int64_t days) {
    days += 719468;  // the epoch moves to 0000-03-01
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;                                             // [0, 146096]
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // [0, 365]
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;                                     // [0, 11], March first
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);                  // [1, 31]
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);         // [1, 12]
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// 0 = Sunday.
constexpr int WeekdayFromDays(std::int64_t days) {
    const std::int64_t weekday = (days + 4) % 7;  // 1970-01-01 was a Thursday
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(CivilFromDays(-1) == PimDate{1969, 12, 31});
static_assert(WeekdayFromDays(0) == 4);   // a Thursday
static_assert(WeekdayFromDays(-1) == 3);

}  // namespace pim
