// daybrite-pim run as a program against a temporary device root, with what
// it printed on each stream and its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pim_fixture.h"

namespace pim::test {

// status is the exit code, or -1 when the program did not exit normally, for example when a signal
// ended it.
struct Outcome {
    int status;
    std::string out, err;
};

// Wraps the argument in single quotes for the shell, turning each quote inside into '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
inline std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PimCliRun : public testing::Test {
protected:
    // Runs the binary with this test's device root and a fixed zone, sending stdout and stderr to
    // files in that root; the files are overwritten on each call.
    Outcome Pim(const std::vector<std::string>& args) {
        std::string command = Quote(DAYBRITE_PIM_BINARY) + " --device " + Quote(device.path()) + " --tz Europe/Berlin";
        for (const auto& a : args) command += " " + Quote(a);
        std::string out = device.path() + "/out.txt", err = device.path() + "/err.txt";
        int raw = std::system((command + " >" + Quote(out) + " 2>" + Quote(err)).c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }

    TempFolder device;
};

}  // namespace pim::test
