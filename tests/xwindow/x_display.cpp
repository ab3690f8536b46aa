/*
 * Starts an Xvfb server, lets it choose its own display number, runs programs against it and reads
 * its screen from the framebuffer file Xvfb keeps in the folder. The constructor learns the
 * display number through a pipe given to -displayfd. Programs started with Start are tracked so
 * InterruptLast and the destructor can end them, while Run waits for its program and returns what
 * it printed. Every child gets the parent's environment with DISPLAY and any extra names replaced.
 */
#include "xwindow/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 10000;

// The pointers point into texts and end with a null, so texts must outlive them unchanged; Spawn
// keeps its own copies alive for the call.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool Overridden(const char* entry, const std::vector<std::string>& extra) {
    if (std::strncmp(entry, "DISPLAY=", 8) == 0) return true;
    for (const std::string& set : extra) {
        // The comparison covers the name and its '=', so "HOME=x" replaces HOME but not HOMEPATH.
        const size_t name = set.find('=') + 1;
        if (std::strncmp(entry, set.c_str(), name) == 0) return true;
    }
    return false;
}

// The parent's environment on `display`; `extra` entries replace the parent's.
std::vector<std::string> Environment(const std::string& display, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        if (!Overridden(*entry, extra)) env.emplace_back(*entry);
    }
    // The constructor passes an empty name, so the server itself gets an empty DISPLAY.
    env.push_back("DISPLAY=" + display);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, posix_spawn_file_actions_t* actions) {
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    // posix_spawnp searches PATH for args[0]; the result is -1 when spawning fails.
    return posix_spawnp(&pid, args[0], actions, nullptr, args.data(), envp.data()) == 0 ? pid : -1;
}

void End(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // Waiting reaps the child, so an ended server or program does not remain a zombie.
    waitpid(pid, &status, 0);
}

// Big-endian 32-bit field `index` of the XWD header Xvfb keeps.
unsigned Field(const std::string& data, int index) {
    // Field index i covers bytes 4i to 4i+3, most significant first; field 4 is bytes 16 to 19.
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * index;
    return (unsigned{p[0]} << 24) | (unsigned{p[1]} << 16) | (unsigned{p[2]} << 8) | p[3];
}

}  // namespace

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    // With PATH "/usr/bin:/bin" this tries /usr/bin/Xvfb, then /bin/Xvfb. With no PATH, it tries
    // once with an empty directory.
    for (size_t start = 0; start <= rest.size();) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        if (access((rest.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

XDisplay::XDisplay(const std::string& folder, int width, int height) : folder_(folder) {
    std::filesystem::create_directories(folder + "/fb");
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Xvfb's error output goes to xvfb.log. The child closes its copy of the read end, so only the
    // parent reads the display number.
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-fbdir", folder + "/fb",
                     "-nolisten", "tcp"},
                    Environment("", {}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end lets read see end-of-file if Xvfb exits, instead of waiting.
    close(fds[1]);
    // The server fails when the pipe closes before it wrote the whole line.
    std::string text;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    // Reads a byte at a time until a newline. Each poll waits up to ten seconds; a timeout,
    // end-of-file or failed spawn stops the loop.
    while (server_ > 0 && text.find('\n') == std::string::npos && poll(&wait, 1, kStartTimeoutMs) == 1 &&
           read(fds[0], &c, 1) == 1) {
        text += c;
    }
    // number_ stays -1, so ok() is false, unless a whole line arrived; "1\n" gives display 1.
    if (text.find('\n') != std::string::npos) number_ = std::atoi(text.c_str());
    close(fds[0]);
}

XDisplay::~XDisplay() {
    for (pid_t child : children_) End(child);
    End(server_);
}

bool XDisplay::Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output files are named after the program's file name: "/usr/bin/xdotool" writes xdotool.out
    // and xdotool.err, and a second start of the same program overwrites them.
    const std::string base = folder_ + "/" + std::filesystem::path(argv[0]).filename().string();
    posix_spawn_file_actions_addopen(&actions, 1, (base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = Spawn(argv, Environment(name(), extraEnv), &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid > 0) children_.push_back(pid);
    return pid > 0;
}

int XDisplay::InterruptLast() {
    if (children_.empty()) return -1;
    const pid_t pid = children_.back();
    kill(pid, SIGINT);
    // Up to 100 polls of 100 ms each. A child that has not exited stays in children_, so the
    // destructor still ends it.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            children_.pop_back();
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(100000);
    }
    return -1;
}

std::string XDisplay::Run(const std::vector<std::string>& argv) const {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = Spawn(argv, Environment(name(), {}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end first; otherwise the read loop would never reach
    // end-of-file.
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // The loop has already read until the child closed its output; waiting reaps it.
    if (pid > 0) waitpid(pid, &status, 0);
    return out;
}

XDisplay::Screen XDisplay::Capture() const {
    std::ifstream file(folder_ + "/fb/Xvfb_screen0", std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Screen screen;
    // A file shorter than 100 bytes gives an empty Screen.
    if (data.size() < 100) return screen;
    const unsigned headerSize = Field(data, 0);
    const int width = static_cast<int>(Field(data, 4));
    const int height = static_cast<int>(Field(data, 5));
    const unsigned bytesPerLine = Field(data, 12);
    // Pixels begin after the header and the colour map, whose entries are 12 bytes each. For
    // example, a 100-byte header with 256 entries puts them at 100 + 3072 = 3172.
    const size_t first = headerSize + Field(data, 19) * 12;
    // A framebuffer shorter than height × bytesPerLine from the first pixel is rejected as empty.
    if (first + static_cast<size_t>(height) * bytesPerLine > data.size()) return screen;
    screen.width = width;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const unsigned char*>(data.data()) + first + static_cast<size_t>(y) * bytesPerLine;
        // Stored blue, green, red, pad.
        for (int x = 0; x < width; ++x)
            screen.pixels.push_back((unsigned{row[4 * x + 2]} << 16) | (unsigned{row[4 * x + 1]} << 8) | row[4 * x]);
    }
    return screen;
}
