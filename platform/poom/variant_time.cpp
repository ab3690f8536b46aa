// DATE <-> calendar conversions. Day numbers go through the store's
// days-from-civil so every part of the system agrees on the calendar.
#include "poom/variant_time.h"

#include <cmath>

namespace daybrite::poom {
namespace {

// Days from 1970-01-01 to the DATE epoch, 1899-12-30.
const std::int64_t kEpochFrom1970 = pim::DaysFromCivil(1899, 12, 30);
// Days from 1601-01-01 (tick zero) to the DATE epoch.
const std::int64_t kEpochFrom1601 = kEpochFrom1970 - pim::DaysFromCivil(1601, 1, 1);

bool FieldsValid(const SYSTEMTIME& st) {
    if (st.wYear < 100 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12) return false;
    if (st.wDay < 1 || st.wDay > pim::DaysInMonth(st.wYear, st.wMonth)) return false;
    return st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

}  // namespace

std::optional<DayAndTime> SplitDate(DATE date) {
    // The bounds are exclusive and one day wider than the table because trunc rounds toward zero.
    // For example, -657434.5 truncates to kFirstDateDay and is kept.
    if (!std::isfinite(date) || date <= kFirstDateDay - 1.0 || date >= kLastDateDay + 1.0) return std::nullopt;
    double whole = std::trunc(date);
    // fabs makes the time of day count forward from midnight even before the epoch: -1.25 gives
    // day -1 with ms 21,600,000.
    double fraction = std::fabs(date - whole);
    DayAndTime parts{static_cast<std::int64_t>(whole), std::llround(fraction * kMsPerDay)};
    // llround can reach a full day: 0.9999999999 × 86,400,000 rounds to 86,400,000, which becomes
    // midnight of the next day.
    if (parts.ms >= kMsPerDay) {
        parts.ms -= kMsPerDay;
        parts.day += 1;
    }
    // Checked again after the carry, which can push the day past kLastDateDay.
    if (parts.day < kFirstDateDay || parts.day > kLastDateDay) return std::nullopt;
    return parts;
}

std::int64_t MsFromDate(DATE date) {
    auto parts = SplitDate(date);
    // Saturates instead of failing: a refused negative DATE gives INT64_MIN. NaN is not below
    // zero, so it gives INT64_MAX.
    if (!parts) return date < 0 ? INT64_MIN : INT64_MAX;
    return parts->day * kMsPerDay + parts->ms;
}

DATE JoinDate(DayAndTime parts) {
    double fraction = static_cast<double>(parts.ms) / kMsPerDay;
    // Inverse of SplitDate: day -1 with 6 h subtracts 0.25, giving -1.25. Day 0 takes the positive
    // branch.
    return parts.day >= 0 ? parts.day + fraction : parts.day - fraction;
}

DATE DateFromFloatingTicks(pim::PimTicks floating) {
    constexpr pim::PimTicks kTicksPerMs = 10'000;
    // Integer division truncates toward zero, so a negative remainder is moved into the previous
    // day. For example, ticks = -1 gives day -1 with rest kTicksPerDay - 1.
    std::int64_t day = floating / pim::kTicksPerDay;
    std::int64_t rest = floating % pim::kTicksPerDay;
    if (rest < 0) {
        rest += pim::kTicksPerDay;
        day -= 1;
    }
    // Converts the day count from 1601 into a DATE day index. Dividing by 10,000 ticks drops
    // anything below a millisecond.
    return JoinDate({day - kEpochFrom1601, rest / kTicksPerMs});
}

pim::PimTicks FloatingTicksFromDate(DATE date) {
    auto parts = SplitDate(date);
    // Out-of-range DATEs clamp by sign to 0 or kTicksMax instead of failing.
    if (!parts) return date < 0 ? 0 : pim::kTicksMax;
    return (parts->day + kEpochFrom1601) * pim::kTicksPerDay + parts->ms * 10'000;
}

pim::PimDate CivilFromDayIndex(std::int64_t day) { return pim::CivilFromDays(day + kEpochFrom1970); }

DATE DateFromPimDate(const pim::PimDate& day) {
    if (!day.IsSet() || !day.HasYear()) return NoDateValue();
    std::int64_t index = pim::DaysFromCivil(day.year, day.month, day.day) - kEpochFrom1970;
    // Calendar days outside years 100..9999 become NoDate rather than an unrepresentable DATE.
    if (index < kFirstDateDay || index > kLastDateDay) return NoDateValue();
    return JoinDate({index, 0});
}

DATE NoDateValue() {
    return JoinDate({pim::DaysFromCivil(pim::kNoDate.year, pim::kNoDate.month, pim::kNoDate.day) - kEpochFrom1970, 0});
}

}  // namespace daybrite::poom

using daybrite::poom::DayAndTime;

HRESULT VarUdateFromDate(DATE date, ULONG /*flags*/, UDATE* out) {
    if (out == nullptr) return E_POINTER;
    auto parts = daybrite::poom::SplitDate(date);
    if (!parts) return E_INVALIDARG;
    std::int64_t from1970 = parts->day + daybrite::poom::kEpochFrom1970;
    pim::PimDate civil = daybrite::poom::CivilFromDayIndex(parts->day);
    SYSTEMTIME& st = out->st;
    st.wYear = static_cast<WORD>(civil.year);
    st.wMonth = static_cast<WORD>(civil.month);
    st.wDay = static_cast<WORD>(civil.day);
    // C++ % keeps the sign, so the +7 makes it non-negative. For example, from1970 = -1 gives (-1
    // + 7 + 4) % 7 = 3, Wednesday.
    st.wDayOfWeek = static_cast<WORD>(((from1970 % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    std::int64_t ms = parts->ms;
    // ms is below kMsPerDay, so wHour is at most 23.
    st.wHour = static_cast<WORD>(ms / 3'600'000);
    st.wMinute = static_cast<WORD>(ms / 60'000 % 60);
    st.wSecond = static_cast<WORD>(ms / 1000 % 60);
    st.wMilliseconds = static_cast<WORD>(ms % 1000);
    // One-based: 1 January gives 1.
    out->wDayOfYear = static_cast<USHORT>(from1970 - pim::DaysFromCivil(civil.year, 1, 1) + 1);
    return S_OK;
}

HRESULT VarDateFromUdate(const UDATE* in, ULONG /*flags*/, DATE* out) {
    if (in == nullptr || out == nullptr) return E_POINTER;
    const SYSTEMTIME& st = in->st;
    // Validated first so DaysFromCivil never receives month 0 or day 32. wDayOfWeek and wDayOfYear
    // are ignored.
    if (!daybrite::poom::FieldsValid(st)) return E_INVALIDARG;
    std::int64_t day = pim::DaysFromCivil(st.wYear, st.wMonth, st.wDay) - daybrite::poom::kEpochFrom1970;
    // For example, 06:00:00.000 gives 21,600,000 ms, which JoinDate turns into .25.
    std::int64_t ms = ((st.wHour * 60LL + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
    *out = daybrite::poom::JoinDate({day, ms});
    return S_OK;
}

INT SystemTimeToVariantTime(const SYSTEMTIME* in, DATE* out) {
    if (in == nullptr || out == nullptr) return FALSE;
    // wDayOfYear is left 0; VarDateFromUdate never reads it.
    UDATE udate{*in, 0};
    return SUCCEEDED(VarDateFromUdate(&udate, 0, out)) ? TRUE : FALSE;
}

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* out) {
    if (out == nullptr) return FALSE;
    UDATE udate{};
    if (FAILED(VarUdateFromDate(date, 0, &udate))) return FALSE;
    *out = udate.st;
    return TRUE;
}
