// Steps through the everyday recurrence rules with date arithmetic.
//
// libical's iterator costs microseconds a step, which a load over hundreds
// of long-running series cannot afford. Daily, weekly, monthly and yearly
// rules with no BY parts beyond a weekly BYDAY list or a monthly BYMONTHDAY
// list are stepped here instead, giving exactly the starts libical gives.
// Anything else (ordinal weekdays, BYSETPOS, month ends, 29 February, a
// DTSTART the rule would not produce itself) is left to libical.
#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "pim/pim_time.h"

namespace pim {

class SimpleRuleIterator {
public:
    // Nullopt when the rule needs libical. `dtstart` is the series' first
    // start on its wall clock; a rule's UNTIL must already be on that clock.
    static std::optional<SimpleRuleIterator> Create(const icalrecurrencetype& rule, const icaltimetype& dtstart);

    // Floating ticks of the next start, nullopt after the last.
    std::optional<PimTicks> Next();

    // Moves ahead to the period holding `floating`, so that the next start is
    // at most one period before it. Only rules without COUNT can skip, since
    // a count runs from the first start; for them this does nothing.
    void SkipTo(PimTicks floating);

private:
    SimpleRuleIterator() = default;
    // The day (days since 1970) of a period's candidate start.
    std::int64_t CandidateDay(std::int64_t period, std::size_t candidate) const;

    icalrecurrencetype_frequency freq_ = ICAL_NO_RECURRENCE;
    int interval_ = 1;
    int count_ = 0;  // 0: no count
    std::optional<PimTicks> until_;
    PimTicks timeOfDay_ = 0;
    std::int64_t startDay_ = 0;
    std::int64_t firstWeekDay_ = 0;  // WEEKLY: the first day of DTSTART's week
    int startYear_ = 0, startMonth_ = 0;
    std::vector<int> offsets_;  // WEEKLY: days from the week's start; MONTHLY/YEARLY: days of the month

    std::int64_t period_ = 0;  // in periods, a multiple of the interval
    std::size_t candidate_ = 0;
    int emitted_ = 0;
    bool done_ = false;
};

}  // namespace pim
