// daybrite-pim sync [--watch] DIR...
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <ostream>

#include "pim/cli/commands.h"
#include "pim/vdir_sync.h"
#include "pim/vdir_watch.h"

namespace pim::cli {
namespace {

// Errors print first in every case. If the sync did not run, only the not-run line follows.
// Otherwise skipped files, warnings and notes go to stderr, while conflicts and the summary line
// go to stdout, and std::endl flushes that line so each watch round shows up at once.
void PrintSync(Context& context, bool ran, const SyncSummary& summary, const std::vector<ImportDiagnostic>& errors) {
    for (const auto& error : errors) context.err << error.ToString() << '\n';
    if (!ran) {
        context.err << "daybrite-pim: the sync did not run; nothing was changed\n";
        return;
    }
    for (const auto& skipped : summary.skipped) context.err << skipped.ToString() << " (skipped)\n";
    for (const auto& warning : summary.warnings) context.err << "warning: " << warning.where.ToString() << '\n';
    for (const auto& note : summary.notes) context.err << "note: " << note << '\n';
    for (const auto& copy : summary.conflictCopies)
        context.out << "conflict: the folder's version kept, the device's saved as " << copy << '\n';
    context.out << summary.Line() << std::endl;
}

// Ends on SIGINT or SIGTERM, read through a signalfd so no handler races the loop.
int Watch(Context& context, const Args& folders) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocking keeps SIGINT and SIGTERM pending instead of ending the process, so they can be read
    // from the signalfd made next.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    int stopFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (stopFd < 0) return Fail(context, kExitFailed, "cannot wait for signals");
    std::string error;
    // WatchAndSync receives stopFd to know when to end and calls back after each round, which
    // prints through PrintSync as a single sync does.
    bool watched = WatchAndSync(
        context.store, folders, stopFd,
        [&](bool ran, const SyncSummary& summary, const std::vector<ImportDiagnostic>& errors) {
            PrintSync(context, ran, summary, errors);
        },
        &error);
    close(stopFd);
    // Only a failure of the watch itself turns into exit status 1. A stop by signal returns
    // kExitOk.
    if (!watched) return Fail(context, kExitFailed, error);
    return kExitOk;
}

}  // namespace

int RunSync(Context& context, const Args& args) {
    Args folders;
    bool watch = false;
    for (const auto& arg : args) {
        if (arg == "--watch") watch = true;
        else if (arg.rfind("--", 0) == 0) return Fail(context, kExitUsage, "unknown option " + arg);
        else folders.push_back(arg);
    }
    // Any word not starting with "--" counts as a folder, and at least one is required.
    if (folders.empty()) return Fail(context, kExitUsage, "sync needs at least one folder");
    if (watch) return Watch(context, folders);
    SyncSummary summary;
    std::vector<ImportDiagnostic> errors;
    bool ran = SyncFolders(context.store, folders, &summary, &errors);
    PrintSync(context, ran, summary, errors);
    // Skipped files give exit status 1 even though the rest of the sync was applied.
    if (!ran || !summary.skipped.empty()) return kExitFailed;
    return kExitOk;
}

}  // namespace pim::cli
