// daybrite-pim run as a program against a temporary device root.
#include <fstream>
#include <sstream>

#include "pim_cli_run.h"

namespace pim::test {
namespace {

// Each `Pim` call runs the program with the given arguments against the fixture's device folder
// and returns its exit status, stdout and stderr.
class PimCliTest : public PimCliRun {
protected:
    // Runs a command that must succeed and print one OID.
    std::string Oid(const std::vector<std::string>& args) {
        Outcome run = Pim(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Accepts only one or more digits followed by one newline: the first non-digit must be the
        // last character. For "42\n" it returns "42".
        EXPECT_TRUE(run.out.size() > 1 && run.out.back() == '\n' &&
                    run.out.find_first_not_of("0123456789") == run.out.size() - 1)
            << run.out;
        return run.out.substr(0, run.out.size() - 1);
    }

    // Joins the fixture directory given at build time by `DAYBRITE_PIM_FIXTURES` with a file or
    // folder name.
    static std::string Fixture(const char* name) { return std::string(DAYBRITE_PIM_FIXTURES) + "/" + name; }
};

// Each listed line is kind, OID, start, end and subject separated by tabs. A task with no start
// shows "-" and a birthday shows one date and the full name. The list shows appointments by start,
// then tasks, then birthdays. Only the 25 March occurrence of the weekly series falls in the week.
// The all-day end of 1 April is listed as 2 April, the completed task is left out, and the 1815
// birthday appears on its 2024 date.
TEST_F(PimCliTest, AddedItemsAreListedInLocalTime) {
    std::string meeting = Oid({"add-appointment", "--subject", "Planning", "--start", "2024-03-26T09:00", "--end",
                               "2024-03-26T10:30", "--location", "Room 4", "--categories", "Work", "--reminder", "10"});
    std::string weekly = Oid({"add-appointment", "--subject", "Yoga", "--start", "2024-03-18T18:00", "--end",
                              "2024-03-18T19:00", "--rrule", "FREQ=WEEKLY;COUNT=4"});
    std::string holiday =
        Oid({"add-appointment", "--subject", "Easter", "--all-day", "--start", "2024-03-29", "--end", "2024-04-01"});
    std::string task = Oid({"add-task", "--subject", "Taxes", "--due", "2024-03-27", "--importance", "high"});
    Oid({"add-task", "--subject", "Done already", "--due", "2024-03-27", "--complete"});
    std::string person = Oid({"add-contact", "--first", "Ada", "--last", "Lovelace", "--birthday", "1815-03-27"});

    Outcome list = Pim({"list", "--from", "2024-03-25", "--to", "2024-03-31"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "appointment\t" + weekly + "\t2024-03-25T18:00\t2024-03-25T19:00\tYoga\n" +
                            "appointment\t" + meeting + "\t2024-03-26T09:00\t2024-03-26T10:30\tPlanning\n" +
                            "appointment\t" + holiday + "\t2024-03-29\t2024-04-02\tEaster\n" +
                            "task\t" + task + "\t-\t2024-03-27\tTaxes\n" +
                            "birthday\t" + person + "\t2024-03-27\tAda Lovelace\n");
    // The category given to the meeting is now listed on a line of its own.
    Outcome categories = Pim({"categories"});
    EXPECT_NE(categories.out.find("\tWork\n"), std::string::npos) << categories.out;
}

// A listing over days the occurrence index already covers reads rows only:
// the process must map no library of ours, nor libical or ICU (the dynamic
// loader names every object it loads when LD_DEBUG=files).
TEST_F(PimCliTest, ListingIndexedDaysLoadsNoLibraryOfOursNorLibicalNorIcu) {
    // The first listing fills the occurrence index for the week, so the second one runs over
    // indexed days only.
    std::string weekly = Oid({"add-appointment", "--subject", "Yoga", "--start", "2024-03-18T18:00", "--end",
                              "2024-03-18T19:00", "--rrule", "FREQ=WEEKLY;COUNT=4"});
    std::vector<std::string> week = {"list", "--from", "2024-03-25", "--to", "2024-03-31"};
    std::string expected = "appointment\t" + weekly + "\t2024-03-25T18:00\t2024-03-25T19:00\tYoga\n";
    EXPECT_EQ(Pim(week).out, expected);  // grows the index over the week

    // The child process inherits the variable when it starts; unsetting it straight after keeps
    // the loader trace out of later runs. `libsqlite3` must show up in stderr, which proves the
    // trace was captured, so the three absences are meaningful.
    setenv("LD_DEBUG", "files", 1);
    Outcome lean = Pim(week);
    unsetenv("LD_DEBUG");
    EXPECT_EQ(lean.status, 0);
    EXPECT_EQ(lean.out, expected);
    EXPECT_NE(lean.err.find("libsqlite3"), std::string::npos) << "LD_DEBUG printed nothing:\n" << lean.err;
    EXPECT_EQ(lean.err.find("libical"), std::string::npos);
    EXPECT_EQ(lean.err.find("libicu"), std::string::npos);
    EXPECT_EQ(lean.err.find("libdaybrite"), std::string::npos);
}

// Commands that need more than reading are handed to daybrite-pim-full
// beside the program; without it they fail saying so, and change nothing.
TEST_F(PimCliTest, WithoutTheFullProgramBesideItAChangeFailsSayingSo) {
    // A copy of the program alone in an empty folder has no `daybrite-pim-full` beside it. The add
    // must exit with status 1 and name the missing program's full path, and the device store must
    // still list nothing afterwards.
    TempFolder alone;
    std::string lean = alone.path() + "/daybrite-pim";
    std::string copy = "cp " + Quote(DAYBRITE_PIM_BINARY) + " " + Quote(lean);
    ASSERT_EQ(std::system(copy.c_str()), 0);
    std::string err = device.path() + "/err.txt";
    std::string command = Quote(lean) + " --device " + Quote(device.path()) +
                          " add-task --subject Lost 2>" + Quote(err);
    // `std::system` returns a wait status, which `WIFEXITED` and `WEXITSTATUS` decode into the
    // exit code.
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_NE(Slurp(err).find("daybrite-pim: cannot run " + alone.path() + "/daybrite-pim-full"), std::string::npos)
        << Slurp(err);
    EXPECT_EQ(Pim({"list", "--from", "2000-01-01", "--to", "2100-01-01"}).out, "");
}

// In the gap, 02:30 is read with the offset in force before the change (+1), so it becomes 01:30
// UTC and is shown as 03:30 summer time. The end of 04:30 lies after the gap and is unchanged. An
// edit into the gap is shifted the same way: 02:15–02:45 becomes 03:15–03:45.
TEST_F(PimCliTest, AddedAndEditedTimesInAGapTakeTheOffsetBeforeIt) {
    // Berlin springs forward from 02:00 to 03:00: 02:30 does not exist.
    std::string gap = Oid({"add-appointment", "--subject", "Night train", "--start", "2026-03-29T02:30", "--end",
                           "2026-03-29T04:30"});
    EXPECT_EQ(Pim({"list", "--from", "2026-03-29", "--to", "2026-03-29"}).out,
              "appointment\t" + gap + "\t2026-03-29T03:30\t2026-03-29T04:30\tNight train\n");
    Outcome edit = Pim({"edit", gap, "--start", "2026-03-29T02:15", "--end", "2026-03-29T02:45"});
    EXPECT_EQ(edit.status, 0) << edit.err;
    EXPECT_EQ(Pim({"list", "--from", "2026-03-29", "--to", "2026-03-29"}).out,
              "appointment\t" + gap + "\t2026-03-29T03:15\t2026-03-29T03:45\tNight train\n");
}

// Imports an .ics file, a .vcf file and a folder in one run, then checks the listed occurrences,
// task and birthdays. Stdout reports the yearless dates that were kept.
TEST_F(PimCliTest, ImportThenListShowsOccurrencesTasksAndBirthdays) {
    Outcome import = Pim({"import", Fixture("calendar.ics"), Fixture("contacts.vcf"), Fixture("vdir")});
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_NE(import.out.find("kept 1 birthday or anniversary dates without a year"), std::string::npos) << import.out;

    Outcome list = Pim({"list", "--from", "2024-03-26", "--to", "2024-03-28"});
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<std::string> lines;
    std::istringstream in(list.out);
    for (std::string line; std::getline(in, line);) {
        // The OID column starts after the first tab and runs to the second, and is replaced with
        // "#".
        size_t oid = line.find('\t') + 1;
        lines.push_back(line.replace(oid, line.find('\t', oid) - oid, "#"));  // OIDs vary
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "appointment\t#\t2024-03-26\t2024-03-29\tTrip to the coast",
                         "appointment\t#\t2024-03-26T09:15\t2024-03-26T09:30\tStand-up",
                         "appointment\t#\t2024-03-26T12:00\t2024-03-26T13:00\tLunch",
                         "appointment\t#\t2024-03-28T11:15\t2024-03-28T11:30\tStand-up (late)",
                         "task\t#\t-\t2024-03-27\tQuarterly report",
                         "birthday\t#\t2024-03-27\tAda Lovelace",
                         "birthday\t#\t2024-03-28\tBob Builder",
                     }));
}

// An edit prints the OID it changed, which stays the same. The task with start 25 and due 26 March
// is listed on the 25th. After the meeting is moved, it is listed before the unchanged task line.
// Each delete prints the deleted OID. Deleting a category by its name in lower case finds the one
// added as "Errands".
TEST_F(PimCliTest, EditAndDeleteChangeOnlyWhatTheyName) {
    std::string oid = Oid({"add-task", "--subject", "Draft", "--start", "2024-03-25", "--categories", "Home"});
    EXPECT_EQ(Oid({"edit", oid, "--subject", "Final", "--due", "2024-03-26", "--private"}), oid);
    Outcome list = Pim({"list", "--from", "2024-03-25", "--to", "2024-03-25"});
    EXPECT_EQ(list.out, "task\t" + oid + "\t2024-03-25\t2024-03-26\tFinal\n");

    std::string meeting = Oid({"add-appointment", "--subject", "Call", "--start", "2024-03-25T09:00", "--end",
                               "2024-03-25T09:30"});
    Oid({"edit", meeting, "--start", "2024-03-25T14:00", "--end", "2024-03-25T15:00"});
    EXPECT_EQ(Pim({"list", "--from", "2024-03-25", "--to", "2024-03-25"}).out,
              "appointment\t" + meeting + "\t2024-03-25T14:00\t2024-03-25T15:00\tCall\n" + list.out);

    EXPECT_EQ(Oid({"delete", meeting}), meeting);
    EXPECT_EQ(Oid({"delete", oid}), oid);
    EXPECT_EQ(Pim({"list", "--from", "2024-03-25", "--to", "2024-03-25"}).out, "");

    std::string category = Oid({"categories", "add", "Errands"});
    EXPECT_EQ(Oid({"categories", "delete", "errands"}), category);
}

// Every refused command exits with status 2, names the offending option or word in stderr and
// prints nothing on stdout. Invalid calendar dates such as 30 February are refused as well as
// unreadable ones. After the loop, a listing still succeeds and the kept task can still be edited.
TEST_F(PimCliTest, BadInputIsRefusedWithStatusTwo) {
    std::string task = Oid({"add-task", "--subject", "Keep me"});
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"list", "--from", "2024-02-30", "--to", "2024-03-01"}, "--from"},
        {{"list", "--from", "2024-03-01"}, "--to"},
        {{"add-task", "--subject", "x", "--colour", "red"}, "unknown option --colour"},
        {{"add-task", "--subject", "x", "--due", "tomorrow"}, "--due"},
        {{"add-appointment", "--subject", "x", "--start", "2024-03-01T09:00"}, "--end"},
        {{"add-appointment", "--subject", "x", "--start", "2024-03-01T09:00", "--end", "2024-03-01T08:00"}, "before"},
        {{"add-appointment", "--subject", "x", "--start", "2024-03-01T09:00", "--end", "2024-03-01T10:00", "--rrule",
          "FREQ=NEVER"},
         "FREQ=NEVER"},
        {{"add-contact", "--first", "A", "--birthday", "1970-02-30"}, "--birthday"},
        {{"edit", "536870999", "--subject", "x"}, "no item"},
        {{"edit", task, "--importance", "urgent"}, "--importance"},
        {{"delete", "12"}, "no item"},
        {{"delete", "abc"}, "not an OID"},
        {{"frobnicate"}, "unknown command"},
        {{"categories", "rename", "a"}, "categories"},
    };
    for (const auto& c : cases) {
        Outcome run = Pim(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0] << " " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Pim({"list", "--from", "2000-01-01", "--to", "2000-01-01"}).status, 0);
    Outcome noTasks = Pim({"edit", task, "--due", "2024-03-01"});
    EXPECT_EQ(noTasks.status, 0);
}

TEST_F(PimCliTest, MalformedImportFailsWithFileAndLineAndStoresNothing) {
    Outcome run = Pim({"import", Fixture("contacts.vcf"), Fixture("malformed.ics")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(Fixture("malformed.ics") + ":6: "), std::string::npos) << run.err;
    EXPECT_EQ(Pim({"list", "--from", "2024-03-26", "--to", "2024-03-28"}).out, "");
}

// A readable folder of exports is stored even where items had to be mended. Warnings with file and
// line go to stderr, the counts of skipped, dropped and reinterpreted parts go to stdout, and the
// Dentist appointment is still listed.
TEST_F(PimCliTest, ImportStoresWhatItCanAndSaysWhatItMended) {
    Outcome run = Pim({"import", Fixture("exports")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("warning: " + Fixture("exports") + "/desktop-calendar.ics:15: no DTSTART"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("not as written: 1 items skipped, 2 unreadable properties dropped, "
                           "2 properties read another way"),
              std::string::npos)
        << run.out;
    EXPECT_NE(Pim({"list", "--from", "2024-03-05", "--to", "2024-03-05"}).out.find("Dentist"), std::string::npos);
}

// A `pim.db` that is not a database makes the run exit with status 1 and leaves the file byte for
// byte as it was.
TEST_F(PimCliTest, RefusesADeviceWhosePimDbIsNotAStore) {
    std::ofstream(device.path() + "/pim.db") << "not a database";
    Outcome run = Pim({"list", "--from", "2024-03-26", "--to", "2024-03-28"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not an SQLite database"), std::string::npos) << run.err;
    EXPECT_EQ(Slurp(device.path() + "/pim.db"), "not a database");
}

// Only checks that each command name appears somewhere in the help text.
TEST_F(PimCliTest, HelpDescribesTheCommands) {
    Outcome help = Pim({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"import", "list", "add-appointment", "add-task", "add-contact", "edit", "delete", "categories"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace pim::test
