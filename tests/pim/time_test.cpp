/*
 * Checks the PIM date and time helpers against known answers. It walks every calendar day to test
 * the day-number mapping, then covers strict parsing of dates and local minutes, formatting that
 * prints any field values as given, and zone conversion across daylight saving.
 */
#include "pim/pim_time.h"

#include "pim_fixture.h"

namespace pim::test {
namespace {

// expected rises by one per day, so day numbers must run without gaps and CivilFromDays must
// invert DaysFromCivil. ASSERT stops at the first mismatch instead of reporting on the rest of the
// roughly 1.1 million days.
TEST(PimTime, CivilDaysRoundTripOverCenturies) {
    // Every day from 1601 to 4600 maps to the next day number and back.
    std::int64_t expected = DaysFromCivil(1601, 1, 1);
    for (int year = 1601; year <= 4600; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(year, month); ++day, ++expected) {
                ASSERT_EQ(DaysFromCivil(year, month, day), expected) << year << "-" << month << "-" << day;
                ASSERT_EQ(CivilFromDays(expected), (PimDate{year, month, day}));
            }
        }
    }
    // Day numbers count from 1970-01-01, so the walk above starts at a negative number.
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DateToTicks({1601, 1, 1}), 0);  // the FILETIME epoch
    EXPECT_EQ(TicksToDate(DateToTicks(kNoDate)), kNoDate);
}

// Each text must parse as a date, a minute or neither. Fields must be zero-padded and real, hours
// below 24, the separator T and the year unsigned, and a minute text is not a date.
TEST(PimTime, ParsesOnlyRealDaysAndMinutes) {
    struct Case {
        const char* text;
        bool date, minute;
    } cases[] = {
        {"2024-02-29", true, false},  {"2023-02-29", false, false}, {"2024-13-01", false, false},
        {"2024-3-01", false, false},  {"2024-03-01T09:05", false, true}, {"2024-03-01T24:00", false, false},
        {"2024-03-01 09:05", false, false}, {"+024-03-01", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDate(c.text).has_value(), c.date) << c.text;
        EXPECT_EQ(ParseLocalMinute(c.text).has_value(), c.minute) << c.text;
    }
    EXPECT_EQ(FormatLocalMinute(ParseLocalMinute("2024-03-01T09:05").value()), "2024-03-01T09:05");
}

// FormatDate does not validate: zero, out-of-range and negative fields are printed as they are,
// with the year padded to four characters including its sign.
TEST(PimTime, FormatsEveryDateItIsGiven) {
    const std::pair<PimDate, const char*> cases[] = {
        {{2024, 3, 1}, "2024-03-01"}, {{1601, 1, 1}, "1601-01-01"}, {{9999, 12, 31}, "9999-12-31"},
        {{7, 1, 2}, "0007-01-02"},    {{0, 0, 0}, "0000-00-00"},    {{10000, 1, 1}, "10000-01-01"},
        {{-5, 1, 1}, "-005-01-01"},   {{2024, 123, -1}, "2024-123--1"},
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(FormatDate(date), text);
    // 1439 minutes after midnight is 23:59, the last minute of the day.
    EXPECT_EQ(FormatLocalMinute(DateToTicks({2024, 3, 1}) + 1439 * kTicksPerMinute), "2024-03-01T23:59");
}

// Berlin is UTC+1 in January and UTC+2 in July, and New York is UTC-4 in July. An empty zone uses
// the device zone set by the guard, so it matches Berlin.
TEST(PimTime, ZonesFollowDaylightSaving) {
    DeviceZoneGuard zone{"Europe/Berlin"};
    struct Case {
        const char* local;
        const char* zone;
        const char* utc;
    } cases[] = {
        {"2024-01-15T12:00", "Europe/Berlin", "2024-01-15T11:00"},
        {"2024-07-15T12:00", "Europe/Berlin", "2024-07-15T10:00"},
        {"2024-07-15T12:00", "", "2024-07-15T10:00"},  // the device zone
        {"2024-07-15T12:00", "America/New_York", "2024-07-15T16:00"},
        {"2024-07-15T12:00", "UTC", "2024-07-15T12:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " " + c.zone);
        EXPECT_EQ(Local(c.local, c.zone), Utc(c.utc));
        EXPECT_EQ(UtcToLocal(Utc(c.utc), c.zone), ParseLocalMinute(c.local).value());
    }
    EXPECT_TRUE(IsKnownTimeZone("Asia/Tokyo"));
    EXPECT_FALSE(IsKnownTimeZone("Mars/Olympus"));
}

}  // namespace
}  // namespace pim::test
