/*
 * Sorts the listed day into today, weekend or weekday, and turns that kind into an offset into a
 * colour triple.
 */
#include "plugin/render/day_type.h"

DayType AgendaDayType(const AgendaList& list) {
    if (list.isToday) return kDayToday;
    // The today flag wins over the day of the week, so a Saturday that is today still takes the
    // today colours.
    return list.day.wDayOfWeek == 0 || list.day.wDayOfWeek == 6 ? kDayWeekend : kDayWeekday;
}

int DayColourOffset(DayType type) {
    switch (type) {
    case kDayToday: return 0;
    case kDayWeekday: return 1;
    default: return 2;
    }
}
