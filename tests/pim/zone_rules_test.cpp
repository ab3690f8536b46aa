// Zone rules read from compiled zone files must give the offsets the C
// library gives for the same files, at every change and between them, from
// 1900 to 2300 (past 2037 the files' TZ strings take over). Names that could
// leave the zone folder and files that are not whole zone files are refused.
#include "pim/store/zone_rules.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pim/store/posix_zone_rule.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

PimTicks TicksFromUnix(std::int64_t seconds) { return kUnixEpochTicks + seconds * kTicksPerSecond; }
std::int64_t UnixSeconds(int year, int month, int day) { return DaysFromCivil(year, month, day) * 86400; }

// Sets an environment variable for the life of a test, then puts it back.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
        tzset();
    }
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The C library's offset at an instant in the zone TZ names.
std::int64_t LibcOffset(std::int64_t unixSeconds) {
    time_t t = static_cast<time_t>(unixSeconds);
    tm parts{};
    localtime_r(&t, &parts);
    return parts.tm_gmtoff;
}

std::int64_t OurOffset(const ZoneRules& rules, std::int64_t unixSeconds) {
    return rules.OffsetAt(TicksFromUnix(unixSeconds)) / kTicksPerSecond;
}

// Compares at `t`; true when both agree.
bool Agrees(const ZoneRules& rules, std::int64_t t) {
    EXPECT_EQ(OurOffset(rules, t), LibcOffset(t)) << "at " << t << " s since 1970";
    return OurOffset(rules, t) == LibcOffset(t);
}

// Narrows [before, after) to the second at which the C library's offset
// changes.
std::int64_t ChangeBetween(std::int64_t before, std::int64_t after) {
    const std::int64_t from = LibcOffset(before);
    while (after - before > 1) {
        std::int64_t middle = before + (after - before) / 2;
        (LibcOffset(middle) == from ? before : after) = middle;
    }
    return after;
}

TEST(ZoneRules, OffsetsMatchTheCLibraryFrom1900To2300) {
    struct Case {
        const char* zone;
        const char* libcZone;  // the zone the C library reads for comparison
        int endYear = 2301;
    } cases[] = {
        {"Europe/Berlin", "Europe/Berlin"},
        {"America/New_York", "America/New_York"},
        {"Australia/Lord_Howe", "Australia/Lord_Howe"},  // half-hour daylight saving
        {"Pacific/Chatham", "Pacific/Chatham"},          // +12:45 / +13:45
        {"Asia/Kolkata", "Asia/Kolkata"},
        {"America/Sao_Paulo", "America/Sao_Paulo"},      // daylight saving abolished
        {"Africa/Casablanca", "Africa/Casablanca"},      // negative daylight saving
        {"Europe/Dublin", "Europe/Dublin"},
        {"Pacific/Apia", "Pacific/Apia"},                // skipped 30 December 2011
        {"America/St_Johns", "America/St_Johns"},
        {"Antarctica/Troll", "Antarctica/Troll"},        // two-hour daylight saving
        {"UTC", "UTC"},
        // Change times counted with leap seconds land on the same instants
        // (to mid-2026: that file ends there, with no TZ string after it).
        {"right/Europe/Berlin", "Europe/Berlin", 2026},
    };
    constexpr std::int64_t kStep = 5 * 86400 + 3607;  // lands at every time of day over the years
    for (const auto& [zone, libcZone, endYear] : cases) {
        SCOPED_TRACE(zone);
        const ZoneRules* rules = FindZoneRules(zone);
        ASSERT_NE(rules, nullptr);
        EnvGuard tz("TZ", libcZone);
        int failures = 0;
        std::int64_t previous = UnixSeconds(1900, 1, 1);
        for (std::int64_t t = previous; t < UnixSeconds(endYear, 1, 1) && failures < 5; previous = t, t += kStep) {
            failures += !Agrees(*rules, t);
            if (LibcOffset(previous) == LibcOffset(t)) continue;
            std::int64_t change = ChangeBetween(previous, t);
            for (std::int64_t near : {change - 1, change, change + 1}) failures += !Agrees(*rules, near);
        }
    }
}

TEST(ZoneRules, LocalTimesAtClockChangesTakeTheOffsetBefore) {
    struct Case {
        const char* zone;
        const char* local;
        const char* utc;
        const char* what;
    } cases[] = {
        {"Europe/Berlin", "2026-03-29T02:30", "2026-03-29T01:30", "gap: read as 03:30 summer time"},
        {"Europe/Berlin", "2026-10-25T02:30", "2026-10-25T00:30", "twice: the first, in summer time"},
        {"Europe/Berlin", "2026-10-25T03:00", "2026-10-25T02:00", "just after the overlap"},
        {"Europe/Berlin", "2050-03-27T02:30", "2050-03-27T01:30", "gap after the file's table ends"},
        {"Europe/Berlin", "2050-10-30T02:30", "2050-10-30T00:30", "overlap after the table ends"},
        {"America/New_York", "2026-03-08T02:30", "2026-03-08T07:30", "gap: read as 03:30 EDT"},
        {"America/New_York", "2026-11-01T01:30", "2026-11-01T05:30", "twice: the first, in EDT"},
        {"America/New_York", "2050-03-13T02:30", "2050-03-13T07:30", "gap after the table ends"},
        {"America/New_York", "2050-11-06T01:30", "2050-11-06T05:30", "overlap after the table ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local + ": " + c.what);
        EXPECT_EQ(FormatLocalMinute(Local(c.local, c.zone)), FormatLocalMinute(Utc(c.utc)));
    }
}

// TZ strings against the C library's reading of the same strings: the
// forms the zone files' footers use, rules crossing midnight, day numbers.
TEST(ZoneRules, TzStringsMatchTheCLibrary) {
    const char* strings[] = {
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",        // half-hour saving, southern
        "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",
        "IST-1GMT0,M10.5.0,M3.5.0/1",                  // negative saving
        "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",             // change at 22:00 the evening before
        "EST5EDT,M3.2.0/26,M11.1.0/167",               // changes days after their dates
        "AAA3BBB,J60/2,300/2",                         // day numbers with and without 29 February
        "NST3:30NDT,M3.2.0,M11.1.0",
        "<+0545>-5:45",
    };
    for (const char* text : strings) {
        SCOPED_TRACE(text);
        auto rule = PosixZoneRule::Parse(text);
        ASSERT_TRUE(rule.has_value());
        EnvGuard tz("TZ", text);
        for (int year : {1999, 2000, 2026, 2100}) {
            for (std::int64_t t = UnixSeconds(year, 1, 1); t < UnixSeconds(year + 1, 1, 1); t += 3 * 3600 + 7)
                ASSERT_EQ(rule->OffsetAt(t), LibcOffset(t)) << "at " << t << " s since 1970";
        }
    }
    // Daylight time ending as the next year's begins means daylight time all
    // year. The C library reads the first hours of each UTC year as standard
    // time here, so this is checked on its own.
    auto allYear = PosixZoneRule::Parse("EST5EDT,0/0,J365/25");
    ASSERT_TRUE(allYear.has_value());
    for (std::int64_t t : {UnixSeconds(2026, 1, 1), UnixSeconds(2026, 1, 1) + 3 * 3600, UnixSeconds(2026, 7, 1),
                           UnixSeconds(2027, 1, 1) - 1})
        EXPECT_EQ(allYear->OffsetAt(t), -4 * 3600) << "at " << t << " s since 1970";
    for (const char* bad : {"", "CE-1", "CET", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0", "CET-25",
                            "CET-1CEST,M3.5.0/168,M10.5.0", "<+05-5", "CET-1 ", "CET-1CEST,J0,J365"}) {
        EXPECT_FALSE(PosixZoneRule::Parse(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(ZoneRules, RefusesNamesThatLeaveTheZoneFolder) {
    const std::vector<std::string> names = {
        "../etc/passwd",  "/etc/passwd",     "Europe/../../x", "", "Europe/" + std::string(250, 'x'),
        "Europe//Berlin", "Europe/./Berlin", "Europe/Berlin\n",
        "zone.tab",  // a file in the folder, but no zone
    };
    for (const std::string& name : names) {
        EXPECT_EQ(FindZoneRules(name), nullptr) << '"' << name << '"';
        EXPECT_FALSE(IsKnownTimeZone(name)) << '"' << name << '"';
    }
    EXPECT_EQ(UtcToLocal(Utc("2026-07-01T12:00"), "../etc/passwd"), Utc("2026-07-01T12:00"));  // read as UTC
}

// A small compiled zone file: one change (12 January 1970) from type 0 to 1.
struct TzifFile {
    char version = '2';
    std::vector<std::int64_t> times{1'000'000};
    std::vector<unsigned char> types{1};
    std::vector<std::int32_t> offsets{3600, 7200};
    std::string footer = "<+02>-2<+03>,M3.5.0,M10.5.0/3";  // agrees with type 1 in January 1970
};

void PutBigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i)));
}

std::string Block(const TzifFile& file, int timeBytes) {
    std::string out = "TZif";
    out.push_back(file.version);
    out.append(15, '\0');
    for (std::uint64_t count : {0UL, 0UL, 0UL, file.times.size(), file.offsets.size(), 4UL})
        PutBigEndian(out, count, 4);
    for (std::int64_t time : file.times) PutBigEndian(out, static_cast<std::uint64_t>(time), timeBytes);
    for (unsigned char type : file.types) out.push_back(static_cast<char>(type));
    for (std::int32_t offset : file.offsets) {
        PutBigEndian(out, static_cast<std::uint32_t>(offset), 4);
        out.append(2, '\0');
    }
    return out + std::string("ABC", 4);
}

std::string Bytes(const TzifFile& file) {
    if (file.version == '\0') return Block(file, 4);
    return Block(file, 4) + Block(file, 8) + "\n" + file.footer + "\n";
}

std::string SystemZoneFile(const std::string& name) {
    std::ifstream in("/usr/share/zoneinfo/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ZoneRules, ReadsOnlyWholeZoneFilesFromTzdir) {
    TempFolder folder;
    EnvGuard tzdir("TZDIR", folder.path());
    std::filesystem::create_directory(folder.path() + "/Fixture");
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder.path() + "/Fixture/" + name, std::ios::binary) << bytes;
        return "Fixture/" + name;
    };
    TzifFile v1, outOfRange, outOfOrder, badFooter;
    v1.version = '\0';
    outOfRange.types = {2};
    outOfOrder.times = {2'000'000, 1'000'000}, outOfOrder.types = {1, 0};
    badFooter.footer = "<+02>-2 and more";
    struct Known {
        std::string name;
        std::int64_t at;
        std::int64_t offset;
        const char* what;
    } known[] = {
        {write("V2", Bytes(TzifFile{})), 999'999, 3600, "first type before the first change"},
        {"Fixture/V2", 1'000'000, 7200, "from the change on"},
        {"Fixture/V2", 5'000'000'000, 3 * 3600, "the TZ string after it (summer 2128)"},
        {write("V1", Bytes(v1)), 999'999, 3600, "version 1: 32-bit block"},
        {"Fixture/V1", 5'000'000'000, 7200, "version 1: the last type holds"},
        {write("Berlin", SystemZoneFile("Europe/Berlin")), UnixSeconds(2026, 7, 1), 7200, "TZDIR is the folder"},
        {"UTC", UnixSeconds(2026, 7, 1), 0, "UTC needs no file"},
    };
    for (const auto& c : known) {
        SCOPED_TRACE(c.name + ": " + c.what);
        const ZoneRules* rules = FindZoneRules(c.name);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(OurOffset(*rules, c.at), c.offset);
    }
    const std::string berlin = SystemZoneFile("Europe/Berlin");
    std::string badMagic = berlin, hugeCount = berlin;
    badMagic[3] = 'g';
    hugeCount[32] = '\x7f';  // the 32-bit block's change count, far past the file's end
    std::vector<std::string> refused = {
        write("Empty", ""),
        write("Header", berlin.substr(0, 44)),
        write("CutInTable", berlin.substr(0, berlin.size() / 2)),
        write("CutInFooter", berlin.substr(0, berlin.size() - 1)),
        write("BadMagic", badMagic),
        write("HugeCount", hugeCount),
        write("TypeOutOfRange", Bytes(outOfRange)),
        write("OutOfOrder", Bytes(outOfOrder)),
        write("BadFooter", Bytes(badFooter)),
        "Fixture",  // a folder
        "Fixture/Missing",
    };
    for (const auto& name : refused) EXPECT_EQ(FindZoneRules(name), nullptr) << name;
}

}  // namespace
}  // namespace pim::test
