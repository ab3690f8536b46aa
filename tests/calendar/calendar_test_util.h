// Building and printing SYSTEMTIMEs in calendar tests.
#pragma once

#include <ostream>

#include "platform/types.h"

// Shared helpers for the calendar tests. Date builds a SYSTEMTIME with wDayOfWeek left at 0, and
// the equality operator compares all eight fields, weekday included. The stream operator prints
// every field, so gtest failures show which part differs. Because the weekday is compared, an
// expected value from Date needs its weekday set whenever the code under test computes one.
inline SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                       WORD milliseconds = 0) {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = milliseconds;
    return t;
}

inline bool operator==(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
           a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond &&
           a.wMilliseconds == b.wMilliseconds;
}

inline std::ostream& operator<<(std::ostream& out, const SYSTEMTIME& t) {
    return out << t.wYear << '-' << t.wMonth << '-' << t.wDay << ' ' << t.wHour << ':' << t.wMinute << ':' << t.wSecond
               << '.' << t.wMilliseconds << " (weekday " << t.wDayOfWeek << ')';
}
