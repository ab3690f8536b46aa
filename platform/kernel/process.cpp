// CreateProcessW: a device path becomes an executable inside the device root,
// started with posix_spawn and an environment that carries the device's
// settings. Children are reaped by a small thread each, so none lingers as a
// zombie; when a host takes program output, the same thread collects it.
#include "platform/process_host.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kernel/process_env.h"
#include "pim/utf.h"
#include "platform/clock.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr size_t kHostPathCapacity = 4096;

// State shared by CreateProcessW, the reaper threads and the query calls, all guarded by mutex;
// running counts children whose reaper has not finished, and ended is signalled as each one does.
struct ProcessLog {
    std::mutex mutex;
    std::vector<StartedProgram> started;
    ProgramOutputSink sink;
    int running = 0;
    std::condition_variable ended;
};

ProcessLog& Log() {
    static auto* log = new ProcessLog;  // children may outlive static destruction
    return *log;
}

// The mapped path must still be inside the root once links are followed.
bool InsideRoot(const std::string& hostPath) {
    std::error_code error;
    fs::path root = fs::weakly_canonical(GetDeviceRoot(), error);
    if (error) return false;
    fs::path target = fs::weakly_canonical(hostPath, error);
    if (error) return false;
    // Compares whole path components, so root /a/dev accepts /a/dev/windows/x.exe but rejects
    // /a/dev itself and /a/devx/y.
    auto [rootEnd, targetPos] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end() && targetPos != target.end();
}

// Returns ERROR_FILE_NOT_FOUND for a missing path, ERROR_BAD_EXE_FORMAT for a non-regular or
// non-executable file, and 0 otherwise.
DWORD CheckExecutable(const std::string& hostPath) {
    struct stat info {};
    if (stat(hostPath.c_str(), &info) != 0) return ERROR_FILE_NOT_FOUND;
    if (!S_ISREG(info.st_mode) || access(hostPath.c_str(), X_OK) != 0) return ERROR_BAD_EXE_FORMAT;
    return ERROR_SUCCESS;
}

std::string DrainPipe(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        // Reads until end of file, which comes once every write end of the pipe is closed,
        // retrying reads interrupted by a signal.
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fd);
    return text;
}

void Reap(StartedProgram program, int outputFd, ProgramOutputSink sink) {
    // The pipe is drained before waiting, since a child blocked writing to a full pipe would never
    // exit and waitpid would never return.
    std::string output = outputFd >= 0 ? DrainPipe(outputFd) : std::string();
    int status = 0;
    while (waitpid(program.processId, &status, 0) < 0 && errno == EINTR) {
    }
    // The sink runs without the lock, so it may call functions here that take it.
    if (sink) sink(program, output);
    std::lock_guard lock(Log().mutex);
    --Log().running;
    Log().ended.notify_all();
}

struct SpawnResult {
    int processId = -1;
    int outputFd = -1;
};

SpawnResult Spawn(const std::string& hostPath, const std::string& argument, bool captureOutput) {
    std::vector<std::string> env = ChildEnvironment(environ);
    std::vector<char*> envp;
    // envp and argv point into env, program and arg, which stay alive until posix_spawn returns.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = hostPath;
    std::string arg = argument;
    std::vector<char*> argv{program.data()};
    // The command line reaches the child as one argument, not split at spaces; an empty one adds
    // none.
    if (!arg.empty()) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 onto stdout gives a descriptor
    // without that flag, so the child keeps only stdout.
    if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end lets DrainPipe see end of file once the child exits; a
    // failure returns processId -1.
    if (captureOutput) close(pipeFds[1]);
    if (failed) {
        if (captureOutput) close(pipeFds[0]);
        return {};
    }
    return {pid, captureOutput ? pipeFds[0] : -1};
}

}  // namespace

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR, LPVOID, LPPROCESS_INFORMATION processInformation) {
    // Cleared first so every failure leaves it zeroed; on success only dwProcessId is filled.
    if (processInformation) *processInformation = PROCESS_INFORMATION{};
    if (!applicationName || !applicationName[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A bare program name is looked for where the device keeps its programs.
    std::u16string devicePath(applicationName);
    // Example: calc.exe becomes \windows\calc.exe; a name with any backslash is used as given.
    if (devicePath.find(u'\\') == std::u16string::npos) devicePath = u"\\windows\\" + devicePath;
    char hostPath[kHostPathCapacity];
    if (!DevicePathToHostPath(devicePath.c_str(), hostPath, sizeof hostPath) || !InsideRoot(hostPath)) {
        SetLastError(ERROR_BAD_PATHNAME);
        return FALSE;
    }
    if (DWORD error = CheckExecutable(hostPath)) {
        SetLastError(error);
        return FALSE;
    }
    ProgramOutputSink sink;
    {
        std::lock_guard lock(Log().mutex);
        sink = Log().sink;
    }
    std::string argument = commandLine ? pim::Utf16ToUtf8(commandLine) : std::string();
    // Output is captured only when a sink was set at call time; the copy taken under the lock is
    // unaffected by a later SetProgramOutputSink.
    SpawnResult spawned = Spawn(hostPath, argument, static_cast<bool>(sink));
    if (spawned.processId < 0) {
        // Every spawn failure, pipe creation included, is reported as ERROR_NOT_ENOUGH_MEMORY.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    StartedProgram program{std::u16string(applicationName), hostPath, spawned.processId};
    {
        std::lock_guard lock(Log().mutex);
        Log().started.push_back(program);
        // running is raised before the reaper exists, so its decrement cannot come first and a
        // waiter cannot see zero while this child runs.
        ++Log().running;
    }
    std::thread(Reap, program, spawned.outputFd, std::move(sink)).detach();
    if (processInformation) processInformation->dwProcessId = static_cast<DWORD>(spawned.processId);
    return TRUE;
}

std::vector<StartedProgram> StartedPrograms() {
    std::lock_guard lock(Log().mutex);
    // Returns a copy; entries stay until ClearStartedPrograms, even after their children end.
    return Log().started;
}

void ClearStartedPrograms() {
    std::lock_guard lock(Log().mutex);
    Log().started.clear();
}

void SetProgramOutputSink(ProgramOutputSink sink) {
    std::lock_guard lock(Log().mutex);
    Log().sink = std::move(sink);
}

// Returns false when the timeout passes with children still running; INFINITE waits without limit.
bool WaitForStartedPrograms(DWORD realTimeoutMs) {
    std::unique_lock lock(Log().mutex);
    auto none = [] { return Log().running == 0; };
    if (realTimeoutMs == INFINITE) {
        Log().ended.wait(lock, none);
        return true;
    }
    return Log().ended.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), none);
}
