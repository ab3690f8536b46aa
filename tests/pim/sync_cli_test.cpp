// daybrite-pim sync and export as programs: exit statuses and what they print.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pim_cli_run.h"

namespace pim::test {
namespace {

// The fixture adds a temporary folder that serves as the vdir root for the sync runs.
class SyncCliTest : public PimCliRun {
protected:
    TempFolder vdir;
};

TEST_F(SyncCliTest, SyncAndExportReportWhatTheyDid) {
    std::filesystem::create_directories(vdir.path() + "/cal");
    std::ofstream(vdir.path() + "/cal/a.ics")
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20261201T000000Z\r\n"
           "DTSTART:20261214T100000Z\r\nSUMMARY:Synced\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // A calendar cut off after BEGIN:VEVENT, so the first sync reports it on stderr and exits 1
    // while a.ics is still added.
    std::ofstream(vdir.path() + "/cal/broken.ics") << "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // parts each must contain
    } cases[] = {
        {{"sync", vdir.path()}, 1, "sync: 1 added, 0 updated, 0 removed on the device", "broken.ics:"},
        {{"sync", vdir.path() + "/nowhere"}, 1, "", "no such folder"},
        {{"sync"}, 2, "", "sync needs at least one folder"},
        {{"export", "--ics", device.path() + "/all.ics"}, 0, "calendar: 1 items written", ""},
        {{"export"}, 2, "", "export needs --ics or --vcf"},
    };
    // The cases run in order, so the export writes the one item the first sync added. An empty out
    // or err part always matches, since find of an empty string returns 0.
    for (const auto& c : cases) {
        // Labels each failure with the command and its first argument, if it has one.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Outcome run = Pim(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    // The exported file must hold the event that the first sync took from a.ics.
    EXPECT_NE(Slurp(device.path() + "/all.ics").find("SUMMARY:Synced"), std::string::npos);
}

}  // namespace
}  // namespace pim::test
