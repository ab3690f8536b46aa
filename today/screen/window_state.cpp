/*
 * Finds, reads and writes the saved window placement. Reading takes the first line only, needs
 * exactly four integers and checks each against its range. Writing creates the folders, writes a
 * ".new" file and renames it over the old one.
 */
#include "today/screen/window_state.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Bounds past which a read placement is rejected.
constexpr int kLargestWindow = 32768;
constexpr int kFarthestPosition = 65536;

}  // namespace

std::string WindowStatePath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // XDG_STATE_HOME is used only when it is an absolute path; a relative or empty value falls
    // back to HOME.
    if (state && *state == '/') return std::string(state) + "/daybrite/window";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/state/daybrite/window";
    return {};
}

std::optional<WindowPlacement> ReadWindowPlacement(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (path.empty() || !std::getline(in, line)) return std::nullopt;
    std::istringstream fields(line);
    WindowPlacement placement;
    std::string rest;
    // Text after the fourth number rejects the line, so "10 20 480 640 x" gives nullopt.
    if (!(fields >> placement.x >> placement.y >> placement.width >> placement.height) || (fields >> rest)) {
        return std::nullopt;
    }
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!within(placement.width, 1, kLargestWindow) || !within(placement.height, 1, kLargestWindow) ||
        !within(placement.x, -kFarthestPosition, kFarthestPosition) ||
        !within(placement.y, -kFarthestPosition, kFarthestPosition)) {
        return std::nullopt;
    }
    return placement;
}

bool WriteWindowPlacement(const std::string& path, const WindowPlacement& placement) {
    if (path.empty()) return false;
    std::error_code failure;
    fs::create_directories(fs::path(path).parent_path(), failure);
    if (failure) return false;
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << placement.x << ' ' << placement.y << ' ' << placement.width << ' ' << placement.height << '\n';
        out.close();
        // Closing before the check makes a failed flush count. On failure the temporary file is
        // removed and the old placement stays.
        if (!out) {
            fs::remove(temporary, failure);
            return false;
        }
    }
    // The rename replaces the old file in one step.
    fs::rename(temporary, path, failure);
    return !failure;
}
