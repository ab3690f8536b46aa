/*
 * Runs the programs under test as child processes against a device folder with TZ set to UTC,
 * either letting them end or killing them with SIGKILL after a delay. TimeToFinish times a full
 * run, whose length bounds the delays KillMoments draws, and RunForOutput captures a command's
 * standard output through the shell. IntegrityCheck and RestoreFolder let tests check and reset
 * the SQLite files between rounds.
 */
#include "hardening/kill_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

// Waits for the child for up to `delay`; true when it ended (status set).
bool WaitUpTo(pid_t child, std::chrono::microseconds delay, int* status) {
    // The do-while polls at least once, so even a zero delay reaps a child that has already ended;
    // after that it polls every 200 us until the deadline.
    const auto deadline = std::chrono::steady_clock::now() + delay;
    do {
        if (waitpid(child, status, WNOHANG) == child) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

pid_t Start(const std::vector<std::string>& argv, const std::string& device) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // Any inherited DAYBRITE_DEVICE or TZ is dropped so the child sees exactly one of each,
        // with the values added below.
        if (entry.rfind("DAYBRITE_DEVICE=", 0) != 0 && entry.rfind("TZ=", 0) != 0) env.push_back(entry);
    }
    env.push_back("DAYBRITE_DEVICE=" + device);
    env.push_back("TZ=UTC");
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Output goes to /dev/null; execve does not search PATH, so argv[0] must be a path, and
        // status 127 marks a failed exec.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    return child;
}

}  // namespace

KillOutcome RunThenKill(const std::vector<std::string>& argv, const std::string& device,
                        std::chrono::microseconds delay) {
    KillOutcome outcome;
    const pid_t child = Start(argv, device);
    // A failed fork returns the outcome as default-constructed.
    if (child < 0) return outcome;
    int status = 0;
    if (WaitUpTo(child, delay, &status)) {
        // A child ended by a signal reports -1.
        outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }
    kill(child, SIGKILL);
    // Reaping after the kill leaves no zombie and fills status for the check below.
    waitpid(child, &status, 0);
    // It may have ended on its own just before the signal.
    if (WIFEXITED(status)) {
        outcome.exitStatus = WEXITSTATUS(status);
        return outcome;
    }
    outcome.end = RunEnd::Killed;
    return outcome;
}

std::chrono::microseconds TimeToFinish(const std::vector<std::string>& argv, const std::string& device) {
    const auto started = std::chrono::steady_clock::now();
    const KillOutcome outcome = RunThenKill(argv, device, std::chrono::minutes(2));
    // Gives -1 us unless the run ended by itself with status 0 within two minutes, so callers test
    // for a non-negative or positive count.
    if (outcome.end != RunEnd::Finished || outcome.exitStatus != 0) return std::chrono::microseconds(-1);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
}

std::string RunForOutput(const std::vector<std::string>& argv, const std::string& device, int* exitStatus) {
    // Every argument is ours and holds no single quote.
    std::string command = "DAYBRITE_DEVICE='" + device + "' TZ=UTC";
    for (const auto& a : argv) command += " '" + a + "'";
    // Only standard output is captured; standard error is discarded, and a child that did not exit
    // normally reports -1.
    command += " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    const int status = pclose(pipe);
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

int KillRounds(int fallback) {
    const char* text = std::getenv("DAYBRITE_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    // DAYBRITE_KILL_ROUNDS overrides the count; unset, zero, negative or non-numeric text falls
    // back, since "abc" gives atoi 0.
    return rounds > 0 ? rounds : fallback;
}

KillMoments::KillMoments(std::chrono::microseconds span, std::uint32_t seed)
    : random_(seed), spread_(0, span.count()) {}

std::chrono::microseconds KillMoments::Next() { return std::chrono::microseconds(spread_(random_)); }

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    // Opened read-write without the create flag, so a missing file gives "cannot open" rather than
    // a new empty database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        verdict = "cannot check";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // Only the first row is read; a sound database yields the single row "ok".
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    // Closed even when opening failed, because sqlite3_open_v2 can hand back a handle that must
    // still be released; closing a null handle is harmless.
    sqlite3_close(db);
    return verdict;
}

void RestoreFolder(const std::string& from, const std::string& to) {
    // The target is removed first so files created after the snapshot do not survive and the
    // recursive copy never meets existing files.
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}
