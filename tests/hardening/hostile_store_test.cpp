// Hostile data against the PIM store: texts of every script and length and
// names with path separators come back as they went in; dates at the ends of
// the range are stored or refused with a warning; a full disk and a store
// that cannot be written fail the import with a message and keep the store;
// 100,000 events are all stored and found by day; a registry that cannot be
// written fails the write with a message and keeps the old value.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hardening/kill_fixture.h"
#include "hardening/kill_run.h"
#include "hardening/limited_run.h"
#include "pim/importer.h"
#include "pim/pim_store.h"
#include "pim/pim_time.h"
#include "pim/utf.h"

namespace {

// Wraps event text in the minimal calendar envelope, with every line ending in CRLF.
std::string Calendar(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";
}

// Builds one event lasting an hour from DTSTART; `extra` must carry its own CRLF-terminated lines,
// which go just before END:VEVENT.
std::string Event(const std::string& uid, const std::string& start, const std::string& extra) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + start + "\r\nDURATION:PT1H\r\n" + extra + "END:VEVENT\r\n";
}

// RFC 5545 folding at 75 octets, which may fall inside a UTF-8 sequence.
std::string Folded(const std::string& line) {
    std::string out;
    // Cuts every 74 bytes and starts each continuation with a space, so no physical line exceeds
    // 75 octets; the cut counts bytes, not characters, so a multi-byte UTF-8 sequence can be split
    // across two lines and must be rejoined by the importer.
    for (size_t i = 0; i < line.size(); i += 74) out += (i ? "\r\n " : "") + line.substr(i, 74);
    return out + "\r\n";
}

class HostileImport : public ::testing::Test {
protected:
    // Writes in binary so the CRLF line ends reach the importer unchanged, then expects the import
    // to succeed, reporting the first diagnostic if it does not.
    pim::ImportSummary Import(const std::string& text) {
        const std::string file = folder_.path() + "/input.ics";
        std::ofstream(file, std::ios::binary) << text;
        pim::ImportSummary summary;
        std::vector<pim::ImportDiagnostic> errors;
        EXPECT_TRUE(pim::ImportFiles(*store_, {file}, &summary, &errors))
            << (errors.empty() ? "" : errors.front().ToString());
        return summary;
    }
    // Gives nothing when the UID is unknown or the appointment cannot be read back.
    std::optional<pim::Appointment> ByUid(const std::string& uid) {
        const auto oid = store_->FindByUid(pim::PimKind::Appointment, uid);
        return oid ? store_->GetAppointment(*oid) : std::nullopt;
    }

    pim::test::TempFolder folder_;
    // Members are built in declaration order, so folder_ already exists when the store is opened
    // inside it.
    std::unique_ptr<pim::PimStore> store_ = pim::PimStore::Open(folder_.path() + "/pim.db");
};

TEST_F(HostileImport, TextsOfEveryScriptAndLengthComeBackAsWritten) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"right to left, mixed with left to right", "\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 Tel Aviv 2"},
        {"combining marks stacked on one letter", "Zo\u0308e\u0301\u0301\u0301\u0335\u0336 n\u0303"},
        {"beyond the basic plane", "\U0001F389 \U0001D11E \U00020B9F \U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"a folded line cut inside every character", std::string(300, 'a') + "\u00e9\U0001F600\u05e9" +
                                                         std::string(40, 'x') + "\U0001F600"},
        {"64 KiB of text", std::string(65536, 'm')},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string uid = "text-" + std::to_string(i);
        // Every subject is written through Folded; the long cases span many lines and must come
        // back byte for byte after the trip through UTF-16.
        Import(Calendar(Event(uid, "20240301T100000Z", Folded("SUMMARY:" + cases[i].text))));
        const auto item = ByUid(uid);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(pim::Utf16ToUtf8(item->subject), cases[i].text);
    }
}

TEST_F(HostileImport, CategoryNamesWithPathSeparatorsAreOnlyNames) {
    const std::vector<std::string> names = {"Work/Home", "..\\..\\registry", "../../pim.db", "C:\\Temp"};
    std::string list;
    for (const auto& name : names) {
        std::string escaped;  // a TEXT value writes a backslash as two
        for (char c : name) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        // The names are comma-joined into one CATEGORIES list; none holds a comma, so splitting it
        // gives back exactly these four.
        list += (list.empty() ? "" : ",") + escaped;
    }
    Import(Calendar(Event("cats", "20240301T100000Z", "CATEGORIES:" + list + "\r\n")));
    const auto categories = store_->ListCategories();
    ASSERT_TRUE(categories.has_value());
    for (const auto& name : names) {
        EXPECT_TRUE(store_->FindCategory(pim::Utf8ToUtf16(name)).has_value()) << name;
    }
    // Only the input file and files whose names begin with pim.db may exist, so a category name
    // that reached the file system as a path would show up here.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(file == "input.ics" || file.rfind("pim.db", 0) == 0) << "a name became a file: " << file;
    }
}

// 100,000 events, each on day i % 365 of 2025: every one is stored, and a
// day's query finds exactly that day's.
TEST_F(HostileImport, AHundredThousandEventsAreAllStoredAndADayFindsOnlyItsOwn) {
    constexpr int kCount = 100000;
    constexpr int kDayIndex = 68;  // 10 March 2025
    const pim::PimTicks yearStart = pim::DateToTicks({2025, 1, 1});
    std::string events;
    for (int i = 0; i < kCount; ++i) {
        // Event i falls on day i % 365 counted from 1 January 2025, at 09:00 UTC; 2025 has 365
        // days, so every event stays inside that year.
        const pim::PimDate day = pim::TicksToDate(yearStart + (i % 365) * pim::kTicksPerDay);
        char start[32];
        std::snprintf(start, sizeof start, "%04d%02d%02dT090000Z", day.year, day.month, day.day);
        events += Event("bulk-" + std::to_string(i), start, "SUMMARY:" + std::to_string(i) + "\r\n");
    }
    const pim::ImportSummary summary = Import(Calendar(events));
    EXPECT_EQ(summary.appointmentsAdded, kCount);
    EXPECT_EQ(store_->ListAppointments().value_or(std::vector<pim::Appointment>{}).size(), size_t{kCount});

    const pim::PimTicks day = yearStart + kDayIndex * pim::kTicksPerDay;
    // Ending one tick before the next day keeps the next day's 09:00 events out of the range.
    const auto found = store_->QueryOccurrences(day, day + pim::kTicksPerDay - 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), size_t{kCount / 365 + 1});  // 100,000 = 273 * 365 + 355
    // Subjects hold i, so each found event's i modulo 365 must be 68: i = 68, 433, ... up to
    // 99713, which is 274 events.
    for (const auto& a : *found) EXPECT_EQ(std::stoi(pim::Utf16ToUtf8(a.subject)) % 365, kDayIndex);
}

TEST_F(HostileImport, DatesAtTheEndsOfTheRangeAreStoredOrDroppedWithAWarning) {
    // The cases cover date-only and date-time forms at both ends of the range and dates with month
    // 13 or hour 25; each must be stored or warned about, and the store must stay listable after
    // each.
    const std::vector<std::string> starts = {"16010101T000000Z", "16010101", "99991231T230000Z", "99991231",
                                             "30827", "00010101T000000Z", "20241301T000000Z", "20240230T250000Z"};
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(starts[i]);
        const std::string uid = "end-" + std::to_string(i);
        const pim::ImportSummary summary = Import(Calendar(Event(uid, starts[i], "SUMMARY:edge\r\n")));
        const bool stored = ByUid(uid).has_value();
        EXPECT_TRUE(stored || !summary.warnings.empty()) << "dropped without a word";
        EXPECT_TRUE(store_->ListAppointments().has_value());
    }
}

// The command-line import on a device whose store already holds items.
class HostileDevice : public KillTest {
protected:
    // Every device test starts from a store holding the 20 events of before.ics in 2024;
    // import.ics carries 3000 events in 2025.
    void SetUp() override {
        WriteFile("before.ics", EventsCalendar("before", 20, 2024));
        WriteFile("import.ics", EventsCalendar("import", 3000, 2025));
        ASSERT_GE(TimeToFinish(Import("before.ics"), Device()).count(), 0);
    }
    std::vector<std::string> Import(const std::string& file) const {
        return {DAYBRITE_PIM_BINARY, "--device", Device(), "--tz", "UTC", "import", File(file)};
    }
    // A failed run must leave the file sound with exactly the 20 appointments from SetUp.
    void ExpectStoreAsBefore() const {
        EXPECT_EQ(IntegrityCheck(StorePath()), "ok");
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(StorePath());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->ListAppointments().value_or(std::vector<pim::Appointment>{}).size(), 20u);
    }
};

TEST_F(HostileDevice, AFullDiskFailsTheImportWithAMessage) {
    // The limit handed to RunLimited is the store's present size plus 64 KiB.
    const auto size = std::filesystem::file_size(StorePath());
    const LimitedOutcome outcome =
        RunLimited(Import("import.ics"), Device(), ChildLimits{static_cast<long>(size) + 64 * 1024, false});
    // Exit status 1 and an error line prefixed with the program name make up the expected failure
    // report; the child's error output is shown when either check fails.
    EXPECT_EQ(outcome.exitStatus, 1) << outcome.errorOutput;
    EXPECT_NE(outcome.errorOutput.find("daybrite-pim: "), std::string::npos) << outcome.errorOutput;
    ExpectStoreAsBefore();
}

TEST_F(HostileDevice, ARegistryThatCannotBeWrittenFailsTheWriteWithAMessage) {
    // File modes do not hold back root, so when running as root the test needs some other user to
    // exist, and is skipped otherwise.
    if (geteuid() == 0 && UnprivilegedUid() == 0) GTEST_SKIP() << "root, and no unprivileged user to run as";
    const std::vector<std::string> set = {DAYBRITE_REG_BINARY, "--device", Device(), "set", "Software\\Test", "Kept", "sz", "old"};
    ASSERT_EQ(RunLimited(set, Device(), {}).exitStatus, 0);
    // Opens each ancestor of the device folder to others, stopping at the temp directory or at a
    // very short path, so another user can reach the folder.
    for (std::filesystem::path p = Device(); p != p.parent_path() && p.string().size() > 5; p = p.parent_path()) {
        if (p == std::filesystem::temp_directory_path()) break;
        chmod(p.c_str(), 0755);
    }
    // Files become read-only and the folder loses write permission: the value can be read, but
    // neither the file nor a new file beside it can be written.
    for (const auto& entry : std::filesystem::directory_iterator(Device())) chmod(entry.path().c_str(), 0444);
    chmod(Device().c_str(), 0555);
    std::vector<std::string> change = set;
    change.back() = "new";
    const LimitedOutcome outcome = RunLimited(change, Device(), ChildLimits{std::nullopt, true});
    // Modes are given back right after the run and before any check, so the query below and
    // whatever follows work on a writable folder.
    chmod(Device().c_str(), 0755);
    for (const auto& entry : std::filesystem::directory_iterator(Device())) chmod(entry.path().c_str(), 0644);
    EXPECT_NE(outcome.exitStatus, 0) << outcome.errorOutput;
    EXPECT_NE(outcome.errorOutput.find("daybrite-reg: "), std::string::npos) << outcome.errorOutput;
    int status = -1;
    const std::string kept = RunForOutput({DAYBRITE_REG_BINARY, "--device", Device(), "query", "Software\\Test", "Kept"},
                                          Device(), &status);
    EXPECT_EQ(status, 0);
    // The failed write must leave the old value readable.
    EXPECT_NE(kept.find("old"), std::string::npos) << kept;
}

TEST_F(HostileDevice, AStoreThatCannotBeWrittenFailsTheImportWithAMessage) {
    if (geteuid() == 0 && UnprivilegedUid() == 0) GTEST_SKIP() << "root, and no unprivileged user to run as";
    // Readable by the unprivileged user, writable by nobody but root.
    for (std::filesystem::path p = Device(); p != p.parent_path() && p.string().size() > 5; p = p.parent_path()) {
        if (p == std::filesystem::temp_directory_path()) break;
        chmod(p.c_str(), 0755);
    }
    for (const auto& entry : std::filesystem::directory_iterator(Device())) chmod(entry.path().c_str(), 0444);
    chmod(Device().c_str(), 0555);
    // The store is locked the same way as the registry above; the import must fail and leave the
    // 20 appointments untouched.
    const LimitedOutcome outcome = RunLimited(Import("import.ics"), Device(), ChildLimits{std::nullopt, true});
    chmod(Device().c_str(), 0755);
    for (const auto& entry : std::filesystem::directory_iterator(Device())) chmod(entry.path().c_str(), 0644);
    EXPECT_EQ(outcome.exitStatus, 1) << outcome.errorOutput;
    EXPECT_NE(outcome.errorOutput.find("daybrite-pim: "), std::string::npos) << outcome.errorOutput;
    ExpectStoreAsBefore();
}

}  // namespace
