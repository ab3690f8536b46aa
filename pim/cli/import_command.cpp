// daybrite-pim import FILE...
#include <unistd.h>

#include <ostream>

#include "pim/cli/commands.h"
#include "pim/importer.h"

namespace pim::cli {
namespace {

// Large imports report progress even into a log; small ones only on a terminal.
constexpr std::uint64_t kQuietBelowBytes = 4 << 20;

// "skipped 1 item without a start, ..." for what the import did not take as written; empty when all was.
std::string RepairLine(const ImportSummary& summary) {
    // The table fixes the order of the parts; a repair with a zero count is left out.
    struct Part {
        ImportRepair repair;
        const char* what;
    } parts[] = {
        {ImportRepair::ComponentSkipped, "items skipped"},
        {ImportRepair::DuplicateReplaced, "duplicate UIDs replaced"},
        {ImportRepair::PropertyDropped, "unreadable properties dropped"},
        {ImportRepair::PropertyRepaired, "properties read another way"},
        {ImportRepair::NotUtf8, "files with bytes that are not UTF-8"},
    };
    std::string line;
    for (const auto& part : parts) {
        int count = summary.Count(part.repair);
        if (count == 0) continue;
        // Counts of 2 and 1 for the first and third parts give "2 items skipped, 1 unreadable
        // properties dropped".
        line += (line.empty() ? "" : ", ") + std::to_string(count) + " " + part.what;
    }
    // The line carries its own newline, so the caller prints it as is, and an empty result prints
    // nothing.
    return line.empty() ? line : "not as written: " + line + " (see the warnings)\n";
}

}  // namespace

int RunImport(Context& context, const Args& args) {
    if (args.empty()) return Fail(context, kExitUsage, "import needs at least one file or folder");
    // Any argument starting with "--" is refused, so a path cannot begin that way.
    for (const auto& arg : args)
        if (arg.rfind("--", 0) == 0) return Fail(context, kExitUsage, "unknown option " + arg);
    bool terminal = isatty(STDERR_FILENO) != 0;
    ImportProgress progress = [&](std::uint64_t done, std::uint64_t total) {
        // Progress shows when stderr is a terminal or the input is over 4 MiB, and never at 0 or
        // 100%. With 1 MiB done of 8 MiB it prints 12%, as integer division drops the half.
        if ((terminal || total > kQuietBelowBytes) && done > 0 && done < total)
            context.err << "daybrite-pim: read " << done * 100 / total << "% of the input\n";
    };
    ImportSummary summary;
    std::vector<ImportDiagnostic> errors;
    // A false return means nothing was imported: the errors are listed and the exit status is 1.
    if (!ImportFiles(context.store, args, &summary, &errors, progress)) {
        for (const auto& error : errors) context.err << error.ToString() << '\n';
        context.err << "daybrite-pim: nothing was imported\n";
        return kExitFailed;
    }
    // Warnings do not change the exit status; the import still succeeded.
    for (const auto& warning : summary.warnings) context.err << "warning: " << warning.where.ToString() << '\n';
    context.out << "appointments: " << summary.appointmentsAdded << " added, " << summary.appointmentsUpdated
                << " updated";
    // Removals are mentioned only when there were some.
    if (summary.removed) context.out << ", " << summary.removed << " cancelled and removed";
    context.out << "\ntasks: " << summary.tasksAdded << " added, " << summary.tasksUpdated << " updated\n"
                << "contacts: " << summary.contactsAdded << " added, " << summary.contactsUpdated << " updated\n";
    if (summary.yearlessDates > 0)
        context.out << "kept " << summary.yearlessDates
                    << " birthday or anniversary dates without a year (not shown on the device)\n";
    context.out << RepairLine(summary);
    return kExitOk;
}

}  // namespace pim::cli
