/*
 * Runs a program to its end under a file-size cap or as an unprivileged user. RunLimited puts
 * DAYBRITE_DEVICE in its own environment, forks, and removes it again in the parent once the child
 * has its copy. In the child, BecomeChild discards standard output, sends standard error into a
 * pipe, applies the limits and execs. The parent reads the pipe until the child's end closes, then
 * reaps the child. It records an exit status only when the child exited normally.
 */
#include "hardening/limited_run.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

// Exit code 126 means the switch to the unprivileged user could not be made, so the program is
// never run as root by mistake; 127 means execv itself failed.
[[noreturn]] void BecomeChild(std::vector<char*>& args, int errorWrite, const ChildLimits& limits) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(errorWrite, STDERR_FILENO);
    if (limits.fileSizeBytes) {
        // A write past the cap fails with EFBIG instead of killing the
        // program, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{static_cast<rlim_t>(*limits.fileSizeBytes), static_cast<rlim_t>(*limits.fileSizeBytes)};
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    if (limits.dropRoot && geteuid() == 0) {
        const unsigned uid = UnprivilegedUid();
        // The group is set before the user because once the uid is no longer root the process can
        // no longer change its gid.
        if (uid == 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(126);
    }
    execv(args[0], args.data());
    _exit(127);
}

}  // namespace

unsigned UnprivilegedUid() {
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 0;
}

LimitedOutcome RunLimited(const std::vector<std::string>& argv, const std::string& device, const ChildLimits& limits) {
    LimitedOutcome outcome;
    setenv("DAYBRITE_DEVICE", device.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return outcome;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        BecomeChild(args, pipeEnds[1], limits);
    }
    // Removed right after fork so the variable does not stay in the test process for later runs;
    // the child already holds its own copy.
    unsetenv("DAYBRITE_DEVICE");
    close(pipeEnds[1]);
    char chunk[4096];
    // The pipe is drained before waitpid, so a child writing a lot to standard error cannot block
    // on a full pipe while the parent waits for it; the loop ends when the last holder of the
    // write end closes it.
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) outcome.errorOutput.append(chunk, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal keeps the default exitStatus of -1.
    if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    return outcome;
}
