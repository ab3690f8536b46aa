#include "pim/store/posix_zone_rule.h"

#include <algorithm>
#include <array>

#include "pim/civil.h"

namespace pim {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kMaxOffsetHours = 24;
constexpr int kMaxChangeHours = 167;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads a TZ string left to right; every reader leaves the cursor past what
// it took, or returns nothing and the whole parse fails.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    bool Take(char c) {
        if (AtEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // An unsigned decimal of 1..maxDigits digits no greater than `max`.
    std::optional<int> Number(int maxDigits, int max) {
        int value = 0, digits = 0;
        while (digits < maxDigits && IsDigit(Peek())) value = value * 10 + (text_[at_++] - '0'), ++digits;
        if (digits == 0 || value > max) return std::nullopt;
        return value;
    }

    // A zone abbreviation: three or more letters, or <...> of letters, digits and signs.
    bool Name() {
        size_t length = 0;
        if (Take('<')) {
            while (IsAlpha(Peek()) || IsDigit(Peek()) || Peek() == '+' || Peek() == '-') ++at_, ++length;
            return length >= 3 && Take('>');
        }
        while (IsAlpha(Peek())) ++at_, ++length;
        return length >= 3;
    }

    // [+-]hh[:mm[:ss]] in seconds.
    std::optional<std::int32_t> Duration(int maxHours) {
        int sign = Take('-') ? -1 : (Take('+'), 1);
        auto hours = Number(3, maxHours);
        if (!hours) return std::nullopt;
        std::int32_t seconds = *hours * 3600;
        for (int scale : {60, 1}) {
            if (!Take(':')) break;
            auto part = Number(2, 59);
            if (!part) return std::nullopt;
            seconds += *part * scale;
        }
        return sign * seconds;
    }

    std::optional<PosixZoneRule::Change> Change() {
        PosixZoneRule::Change change;
        std::optional<int> a, b, c;
        if (Take('M')) {
            change.kind = PosixZoneRule::DayKind::MonthWeekDay;
            if (!(a = Number(2, 12)) || *a < 1 || !Take('.') || !(b = Number(1, 5)) || *b < 1 || !Take('.') ||
                !(c = Number(1, 6)))
                return std::nullopt;
            change.month = *a, change.week = *b, change.day = *c;
        } else {
            bool julian = Take('J');
            change.kind = julian ? PosixZoneRule::DayKind::JulianNoLeap : PosixZoneRule::DayKind::ZeroBasedDay;
            if (!(a = Number(3, 365)) || (julian && *a < 1)) return std::nullopt;
            change.day = *a;
        }
        if (Take('/')) {
            auto time = Duration(kMaxChangeHours);
            if (!time) return std::nullopt;
            change.time = *time;
        }
        return change;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Days since 1970 of the day `change` falls on in `year`.
std::int64_t ChangeDay(const PosixZoneRule::Change& change, std::int64_t year) {
    const std::int64_t newYear = DaysFromCivil(year, 1, 1);
    switch (change.kind) {
        case PosixZoneRule::DayKind::JulianNoLeap:
            return newYear + change.day - 1 + (IsLeapYear(year) && change.day >= 60);
        case PosixZoneRule::DayKind::ZeroBasedDay: return newYear + change.day;
        case PosixZoneRule::DayKind::MonthWeekDay: break;
    }
    const std::int64_t first = DaysFromCivil(year, change.month, 1);
    int dayOfMonth = (change.day - WeekdayFromDays(first) + 7) % 7 + (change.week - 1) * 7;  // [0, 34]
    if (dayOfMonth >= DaysInMonth(year, change.month)) dayOfMonth -= 7;                  // week 5: the last
    return first + dayOfMonth;
}

}  // namespace

std::optional<PosixZoneRule> PosixZoneRule::Parse(std::string_view text) {
    Cursor in(text);
    PosixZoneRule rule;
    auto standard = in.Name() ? in.Duration(kMaxOffsetHours) : std::nullopt;
    if (!standard) return std::nullopt;
    rule.standard_ = -*standard;  // TZ strings count hours west of UTC
    if (in.AtEnd()) return rule;
    if (!in.Name()) return std::nullopt;
    rule.daylight_ = rule.standard_ + 3600;
    if (!in.AtEnd() && in.Peek() != ',') {
        auto daylight = in.Duration(kMaxOffsetHours);
        if (!daylight) return std::nullopt;
        rule.daylight_ = -*daylight;
    }
    rule.start_ = {DayKind::MonthWeekDay, 3, 2, 0};
    rule.end_ = {DayKind::MonthWeekDay, 11, 1, 0};
    if (in.Take(',')) {
        auto start = in.Change();
        auto end = start && in.Take(',') ? in.Change() : std::nullopt;
        if (!end) return std::nullopt;
        rule.start_ = *start, rule.end_ = *end;
    }
    if (!in.AtEnd()) return std::nullopt;
    return rule;
}

// The changes of the instant's year and of the years either side, in order:
// a change moved across New Year by its time of day is still found, and a
// rule whose daylight time ends as the next year's begins (permanent
// daylight time) reads as daylight time throughout.
std::int32_t PosixZoneRule::OffsetAt(std::int64_t unixSeconds) const {
    if (!daylight_) return standard_;
    struct Event {
        std::int64_t at;
        bool toDaylight;
    };
    std::array<Event, 6> events;
    const std::int64_t year = CivilFromDays(FloorDiv(unixSeconds + standard_, kSecondsPerDay)).year;
    for (int i = 0; i < 3; ++i) {
        const std::int64_t y = year - 1 + i;
        events[2 * i] = {ChangeDay(start_, y) * kSecondsPerDay + start_.time - standard_, true};
        events[2 * i + 1] = {ChangeDay(end_, y) * kSecondsPerDay + end_.time - *daylight_, false};
    }
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.at != b.at ? a.at < b.at : a.toDaylight < b.toDaylight; });
    auto after = std::upper_bound(events.begin(), events.end(), unixSeconds,
                                  [](std::int64_t t, const Event& e) { return t < e.at; });
    bool daylight = after == events.begin() ? !events.front().toDaylight : std::prev(after)->toDaylight;
    return daylight ? *daylight_ : standard_;
}

}  // namespace pim
