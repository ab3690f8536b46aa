/*
 * Starts the program at DAYBRITE_TODAY_PATH as a child process in a given folder, sends its
 * standard output and error to today.out and today.err there, and removes the display variables
 * from its environment. It then waits for the child and returns the exit status and both captured
 * texts. ReadPngSize gets a PNG's width and height from the IHDR chunk that follows the signature.
 */
#include "today/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// An unreadable file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The parent's environment without a display, so a forgotten --headless
// cannot open a window in a test.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        // The match includes "=", so a variable whose name only begins with DISPLAY is kept.
        if (variable.rfind("DISPLAY=", 0) == 0 || variable.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
        variables.push_back(variable);
    }
    return variables;
}

// The pointers point into the strings' own buffers, so the vector of strings must outlive them and
// stay unchanged; the final nullptr ends the list as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramRun RunToday(const std::vector<std::string>& arguments, const std::string& workDir) {
    std::vector<std::string> argv{DAYBRITE_TODAY_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ChildEnvironment();
    std::string outPath = workDir + "/today.out";
    std::string errPath = workDir + "/today.err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Relative paths in the arguments, such as snapshot names, then resolve inside workDir.
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    // Both files are truncated on each run, so a later run in the same folder replaces the earlier
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    std::vector<char*> argp = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    ProgramRun run;
    // argp[0] is used as a path with no PATH search.
    int spawned = posix_spawn(&child, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // status stays -1 and no output files are read.
        run.err = std::string("cannot start ") + argp[0] + ": " + std::strerror(spawned);
        return run;
    }
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    // A child stopped by a signal reports -1.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

PngSize ReadPngSize(const std::string& path) {
    std::string bytes = ReadFile(path);
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes are needed so that both words exist, and bytes 12 to 15 must name the IHDR chunk.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {};
    auto bigEndian = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    // In PNG, width and height are big-endian words at bytes 16 and 20.
    return {bigEndian(16), bigEndian(20)};
}
