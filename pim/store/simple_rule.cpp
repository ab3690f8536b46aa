/*
 * Decides whether a recurrence rule can be stepped with plain day arithmetic and, if so, yields
 * its starts as floating ticks. Create checks the rule's parts and fills the iterator: DTSTART's
 * day and time of day, and a sorted list of offsets (weekday offsets within a week, or days of the
 * month). Next walks periods (days, weeks, months or years from DTSTART's, in steps of the
 * interval) and, within each period, the offsets in order. It drops days before DTSTART and stops
 * at year 9999, at COUNT or at UNTIL. SkipTo moves the period forward without emitting anything,
 * only for rules with no COUNT.
 */
#include "pim/store/simple_rule.h"

#include <algorithm>

#include "pim/store/ical_time.h"

namespace pim {
namespace {

// Dates end with year 9999 here as everywhere in the store.
const std::int64_t kLastDay = DaysFromCivil(9999, 12, 31);

// libical ends each BY array with ICAL_RECURRENCE_ARRAY_MAX, so an empty list holds that value in
// its first place.
bool IsEmpty(const short* list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; }

// 0 for Sunday, as libical's weekday enumeration less one.
int WeekdayOf(std::int64_t day) { return static_cast<int>(((day + 4) % 7 + 7) % 7); }

// True when every BY list is empty, except BYDAY or BYMONTHDAY where its flag lets it through. A
// weekly rule with BYMONTH, for one, fails here and goes to libical.
bool OnlyTheseParts(const icalrecurrencetype& rule, bool byDay, bool byMonthDay) {
    return IsEmpty(rule.by_second) && IsEmpty(rule.by_minute) && IsEmpty(rule.by_hour) &&
           (byDay || IsEmpty(rule.by_day)) && (byMonthDay || IsEmpty(rule.by_month_day)) &&
           IsEmpty(rule.by_year_day) && IsEmpty(rule.by_week_no) && IsEmpty(rule.by_month) &&
           IsEmpty(rule.by_set_pos);
}

// Sorted offsets of a weekly BYDAY list from the week's first day, or
// nullopt for ordinal weekdays or a list that leaves out DTSTART's day.
std::optional<std::vector<int>> WeekOffsets(const icalrecurrencetype& rule, int weekStart, int startWeekday) {
    std::vector<int> offsets;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        // A nonzero position marks an ordinal weekday such as 2MO.
        if (icalrecurrencetype_day_position(rule.by_day[i]) != 0) return std::nullopt;
        int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(rule.by_day[i])) - 1;
        if (weekday < 0 || weekday > 6) return std::nullopt;
        // For example, with weeks starting on Monday (1), Sunday (0) gets offset (0 - 1 + 7) % 7 =
        // 6.
        offsets.push_back((weekday - weekStart + 7) % 7);
    }
    int startOffset = (startWeekday - weekStart + 7) % 7;
    // With no BYDAY, a weekly rule falls on DTSTART's weekday alone.
    if (offsets.empty()) offsets.push_back(startOffset);
    std::sort(offsets.begin(), offsets.end());
    // Duplicate days are removed so that no day is emitted twice.
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    if (!std::binary_search(offsets.begin(), offsets.end(), startOffset)) return std::nullopt;
    return offsets;
}

// Days 1..28 only: every month has them, so no month is skipped or cut short.
std::optional<std::vector<int>> MonthDays(const icalrecurrencetype& rule, int startDay) {
    std::vector<int> days;
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (rule.by_month_day[i] < 1 || rule.by_month_day[i] > 28) return std::nullopt;
        days.push_back(rule.by_month_day[i]);
    }
    if (days.empty()) days.push_back(startDay);
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    // With no BYMONTHDAY the list is DTSTART's day alone, which may be 29 to 31. back() catches
    // that case: a start on the 31st returns nullopt.
    if (days.back() > 28 || !std::binary_search(days.begin(), days.end(), startDay)) return std::nullopt;
    return days;
}

}  // namespace

std::optional<SimpleRuleIterator> SimpleRuleIterator::Create(const icalrecurrencetype& rule,
                                                            const icaltimetype& dtstart) {
    // An RSCALE, an interval below 1 or a negative count is left to libical.
    if (rule.rscale != nullptr || rule.interval < 1 || rule.count < 0) return std::nullopt;
    if (!IsValidDate({dtstart.year, dtstart.month, dtstart.day})) return std::nullopt;
    SimpleRuleIterator it;
    it.freq_ = rule.freq;
    it.interval_ = rule.interval;
    it.count_ = rule.count;
    it.startDay_ = DaysFromCivil(dtstart.year, dtstart.month, dtstart.day);
    it.startYear_ = dtstart.year;
    it.startMonth_ = dtstart.month;
    // This is the time of day counted from midnight of DTSTART's day, and Next adds it back to
    // every candidate day.
    it.timeOfDay_ = IcalToFloating(dtstart) - DaysToTicks(it.startDay_);
    if (!icaltime_is_null_time(rule.until)) {
        // UNTIL must be a date when DTSTART is a date, and a date-time when DTSTART is not, so
        // that the two values compare alike.
        if (rule.until.is_date != dtstart.is_date) return std::nullopt;
        it.until_ = IcalToFloating(rule.until);
    }
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        if (!OnlyTheseParts(rule, false, false)) return std::nullopt;
        it.offsets_ = {0};
        break;
    case ICAL_WEEKLY_RECURRENCE: {
        if (!OnlyTheseParts(rule, true, false)) return std::nullopt;
        // libical numbers weekdays from Sunday = 1, so subtracting one matches WeekdayOf. With no
        // WKST the week starts on Monday.
        int weekStart = rule.week_start == ICAL_NO_WEEKDAY ? 1 : static_cast<int>(rule.week_start) - 1;
        int startWeekday = WeekdayOf(it.startDay_);
        auto offsets = WeekOffsets(rule, weekStart, startWeekday);
        if (!offsets) return std::nullopt;
        it.offsets_ = std::move(*offsets);
        // For example, a DTSTART on a Wednesday (3) with weeks starting Monday (1) puts the week's
        // first day 2 days earlier.
        it.firstWeekDay_ = it.startDay_ - (startWeekday - weekStart + 7) % 7;
        break;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        if (!OnlyTheseParts(rule, false, true)) return std::nullopt;
        auto days = MonthDays(rule, dtstart.day);
        if (!days) return std::nullopt;
        it.offsets_ = std::move(*days);
        break;
    }
    case ICAL_YEARLY_RECURRENCE:
        // 29 February is refused because most years lack it; every other date exists in every
        // year.
        if (!OnlyTheseParts(rule, false, false) || (dtstart.month == 2 && dtstart.day == 29)) return std::nullopt;
        it.offsets_ = {dtstart.day};
        break;
    default: return std::nullopt;
    }
    return it;
}

// Any day after 31 December 9999 comes back as kLastDay + 1, which Next treats as the end of the
// rule.
std::int64_t SimpleRuleIterator::CandidateDay(std::int64_t period, std::size_t candidate) const {
    switch (freq_) {
    case ICAL_DAILY_RECURRENCE: return startDay_ + period;
    case ICAL_WEEKLY_RECURRENCE: return firstWeekDay_ + 7 * period + offsets_[candidate];
    case ICAL_MONTHLY_RECURRENCE: {
        // Months are counted from year 0. For example, November 2023 plus 3 periods is 2023*12 +
        // 10 + 3 = 24289, which is year 2024, month 2.
        std::int64_t month = std::int64_t{startYear_} * 12 + (startMonth_ - 1) + period;
        if (month / 12 > 9999) return kLastDay + 1;
        return DaysFromCivil(static_cast<int>(month / 12), static_cast<int>(month % 12) + 1, offsets_[candidate]);
    }
    default:
        if (startYear_ + period > 9999) return kLastDay + 1;
        return DaysFromCivil(static_cast<int>(startYear_ + period), startMonth_, offsets_[candidate]);
    }
}

std::optional<PimTicks> SimpleRuleIterator::Next() {
    while (!done_) {
        // After a period's last offset, the iterator moves to the next period by one interval.
        if (candidate_ >= offsets_.size()) {
            period_ += interval_;
            candidate_ = 0;
        }
        std::int64_t day = CandidateDay(period_, candidate_++);
        if (day < startDay_) continue;  // before DTSTART in its own week or month
        PimTicks start = DaysToTicks(day) + timeOfDay_;
        // Candidate days only rise, so the first one past the last day, the count or UNTIL ends
        // the rule. done_ then makes later calls return nullopt at once.
        if (day > kLastDay || (count_ != 0 && emitted_ >= count_) || (until_ && start > *until_)) break;
        ++emitted_;
        return start;
    }
    done_ = true;
    return std::nullopt;
}

void SimpleRuleIterator::SkipTo(PimTicks floating) {
    if (count_ != 0 || done_) return;
    std::int64_t target = TicksToDays(floating);
    std::int64_t periods = 0;
    switch (freq_) {
    case ICAL_DAILY_RECURRENCE: periods = target - startDay_; break;
    case ICAL_WEEKLY_RECURRENCE: periods = FloorDiv(target - firstWeekDay_, 7); break;
    case ICAL_MONTHLY_RECURRENCE: {
        PimDate d = CivilFromDays(target);
        periods = (std::int64_t{d.year} - startYear_) * 12 + (d.month - startMonth_);
        break;
    }
    default: periods = CivilFromDays(target).year - startYear_; break;
    }
    // Rounding down to a multiple of the interval lands on a period the rule really has. For
    // example, a daily rule with interval 3 and a target 10 days after DTSTART gets period 9.
    std::int64_t period = FloorDiv(periods, interval_) * interval_;
    // The iterator only moves forward. A target at or before the current period, or before
    // DTSTART, leaves it as it is.
    if (period > period_) {
        period_ = period;
        candidate_ = 0;
    }
}

}  // namespace pim
