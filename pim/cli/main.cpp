// daybrite-pim: import, list and change the PIM store of a device root.
#include <malloc.h>

#include <cstring>
#include <iostream>
#include <map>

#include "pim/cli/commands.h"
#include "pim/cli/device_zone.h"
#include "pim/cli/handoff.h"
#include "platform/device_store.h"
#include "platform/kernel.h"

namespace {

using namespace pim::cli;

// Printed as is for --help, whether it comes before the command or anywhere among the command's
// arguments.
constexpr const char* kUsage = R"(usage: daybrite-pim [--device DIR] [--tz ZONE] COMMAND [ARGS]

Reads and changes the calendar, tasks, contacts and categories of the device
(the file pim.db in the device root).

Options:
  --device DIR   the device root (default $DAYBRITE_DEVICE, else
                 $XDG_DATA_HOME/daybrite/device)
  --tz ZONE      the device time zone for local times (an IANA name such as
                 Europe/Berlin; default the system's)
  --help         this text

Commands:
  import FILE|FOLDER...
      Imports .ics (events, to-dos, time zones) and .vcf files, and folders of
      them (one item per file). An item whose UID is already stored is
      updated. All or nothing: a malformed file is reported as FILE:LINE and
      nothing is stored.
  list --from YYYY-MM-DD --to YYYY-MM-DD
      Prints, tab-separated, in local time:
        appointment OID START END SUBJECT   (all-day: dates, END exclusive)
        task OID START DUE SUBJECT          (open tasks dated in the days; - no date)
        birthday OID YYYY-MM-DD NAME
        anniversary OID YYYY-MM-DD NAME
  add-appointment --subject S --start YYYY-MM-DDTHH:MM --end YYYY-MM-DDTHH:MM
                  [--location L] [--categories "A, B"] [--private]
                  [--reminder MINUTES] [--rrule RULE] [--notes TEXT]
                  [--all-day --start YYYY-MM-DD [--end LAST-DAY]]
  add-task --subject S [--start YYYY-MM-DD] [--due YYYY-MM-DD]
           [--importance low|normal|high] [--complete] [--categories "A, B"]
           [--private] [--reminder] [--notes TEXT]
  add-contact --first F --last L [--birthday YYYY-MM-DD|--MM-DD]
              [--anniversary YYYY-MM-DD|--MM-DD] [--spouse S] [--categories "A, B"]
  edit OID OPTIONS...
      Changes the fields given, with the options of the item's add command;
      also --public, --no-reminder, --timed (appointments), --incomplete
      (tasks); a date "-" removes a task or contact date; --rrule "" ends a
      recurrence.
  delete OID
  show OID
      Prints the item's fields, tab-separated, one a line (times in local
      time; the zone the item keeps; its notes, one line each).
  categories [add NAME | delete NAME]
      Lists the categories (OID and name), or adds or deletes one.
  sync [--watch] DIR...
      Two-way sync with vdir folders (a folder of .ics or .vcf files, one item
      each, or a folder of such folders), as a CalDAV/CardDAV sync tool keeps
      them: changed, new and removed files change the store; items changed,
      made or deleted on the device are written back (new files named by
      UID). Changed on both sides: the folder wins and the device's version
      is kept beside the file as FILE.conflict-TIME. A file that cannot be
      read is reported as FILE:LINE and left alone (exit status 1). --watch
      keeps syncing within a second of a change on either side, until
      SIGINT or SIGTERM.
  export [--ics FILE] [--vcf FILE]
      Writes all appointments and tasks as one iCalendar file (with their
      time zones), all contacts as one vCard file.
  remind [--once] [--now YYYY-MM-DDTHH:MM]
      Sends each reminder as a desktop notification (the freedesktop
      notification service on the session bus) at its time: an appointment's
      minutes before each occurrence's start, a task's before its due day
      (else its start day) begins, in the device zone. Each occurrence
      reminds once, across restarts and changes of the clock or zone (what
      fired is kept in the store); reminders missed while it was not running
      are sent late, for up to a day back, marked "Late". Prints a line for
      each reminder sent. Runs until SIGINT or SIGTERM, following the store's
      changes and the system's zone; --once sends what is due and exits.
      --now sets the clock to that local time (it runs on from there).

Each change prints the OID it made or changed. Exit status: 0 done, 1 failed
(malformed import, store not writable or not a PIM store), 2 bad input.
)";

using Command = int (*)(Context&, const Args&);

// Built once on first use as a function-local static, so both the find and the end() in main refer
// to the same map. Lookup is by exact, case-sensitive name, e.g. "list" selects RunList and "List"
// is an unknown command.
const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands = {
        {"import", RunImport},         {"list", RunList},         {"add-appointment", RunAddAppointment},
        {"add-task", RunAddTask},      {"add-contact", RunAddContact}, {"edit", RunEdit},
        {"delete", RunDelete},         {"show", RunShow},         {"categories", RunCategories},
        {"sync", RunSync},             {"export", RunExport},     {"remind", RunRemind}};
    return commands;
}

// Writes the message and a pointer to --help to stderr and returns kExitUsage, so main can return
// the call directly as its exit status.
int UsageError(const std::string& message) {
    std::cerr << "daybrite-pim: " << message << "\n(daybrite-pim --help tells more)\n";
    return kExitUsage;
}

}  // namespace

// Reads the global options, picks the command, answers --help, possibly hands off, settles the
// device zone and only then opens the store. As a result, a usage error never touches pim.db.
int main(int argc, char** argv) {
    // Imports store items one by one, and SQLite's statement journal takes
    // and frees a block at the heap's top for each: a pad keeps the heap from
    // being handed back to the kernel and taken again every time.
    mallopt(M_TOP_PAD, 1 << 20);
    RememberArguments(argv);
    Args args(argv + 1, argv + argc);
    size_t next = 0;
    std::string zone;
    // Global options are read only while the words start with "--", and the first other word is
    // the command. For example, "--tz UTC list --from ..." stops with next at 2, naming "list".
    while (next < args.size() && args[next].rfind("--", 0) == 0) {
        const std::string& option = args[next];
        if (option == "--help") {
            std::cout << kUsage;
            return kExitOk;
        }
        // Checked before args[next + 1] is read, so a trailing "--device" or "--tz" never reads
        // past the end.
        if ((option == "--device" || option == "--tz") && next + 1 >= args.size())
            return UsageError(option + " needs a value");
        if (option == "--device") {
            SetDeviceRoot(args[next + 1].c_str());
        } else if (option == "--tz") {
            zone = args[next + 1];
            // The zone is applied at once and kept in zone, which stops the system zone from
            // replacing it below.
            if (!UseDeviceZone(zone)) return UsageError("unknown time zone " + zone);
        } else {
            return UsageError("unknown option " + option);
        }
        // Each accepted option uses two words, its name and its value.
        next += 2;
    }
    if (next >= args.size()) return UsageError("no command given");
    auto command = Commands().find(args[next]);
    if (command == Commands().end()) return UsageError("unknown command " + args[next]);
    // Everything after the command name, which is what the handler receives. The cast gives the
    // iterator a signed offset.
    Args rest(args.begin() + static_cast<long>(next) + 1, args.end());
    // Any "--help" after the command prints the help, even where it would be an option's value, as
    // in "--notes --help".
    for (const auto& arg : rest)
        if (arg == "--help") {
            std::cout << kUsage;
            return kExitOk;
        }
    // RunsHere judges from the command name and its arguments. Otherwise HandOff is called before
    // the zone is chosen or the store is opened.
    if (!RunsHere(args[next], rest)) HandOff();

    // This applies only without --tz: the system's zone is used, and UTC is used if that name is
    // not accepted.
    if (zone.empty()) {
        SystemZoneChosen();
        if (!UseDeviceZone(pim::SystemZoneName())) UseDeviceZone("UTC");
    }
    pim::PimResult opened;
    // The store at DeviceStorePath is opened for every command. On failure the reason in opened is
    // printed and the exit status is kExitFailed.
    auto store = pim::PimStore::Open(DeviceStorePath(), &opened);
    if (!store) {
        std::cerr << "daybrite-pim: " << opened.message << '\n';
        return kExitFailed;
    }
    // The handler gets the store and the standard streams, and its return value becomes the
    // process exit status.
    Context context{*store, std::cout, std::cerr};
    return command->second(context, rest);
}
