// daybrite-pim's hand-off to daybrite-pim-full, and its ical side, which is
// that hand-off.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "pim/cli/handoff.h"
#include "pim/store/ical_side.h"

namespace pim::cli {
namespace {

char** remembered = nullptr;

constexpr const char* kFullProgram = "daybrite-pim-full";

// Beside this program, wherever it is.
std::string FullProgramPath() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return kFullProgram;
    std::string path(self, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? kFullProgram : path.substr(0, slash + 1) + kFullProgram;
}

}  // namespace

void RememberArguments(char** argv) { remembered = argv; }

bool RunsHere(const std::string& command, const Args& rest) {
    return command == "list" || (command == "categories" && rest.empty());
}

// remind and its bus live in daybrite-pim-full only; RunsHere sends it there
// before the store is opened.
int RunRemind(Context&, const Args&) { HandOff(); }

void HandOff() {
    std::string path = FullProgramPath();
    execv(path.c_str(), remembered);
    std::fprintf(stderr, "daybrite-pim: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    std::fflush(stderr);
    _exit(kExitFailed);
}

}  // namespace pim::cli

namespace pim {

const IcalSide* LoadIcalSide() { cli::HandOff(); }

}  // namespace pim
