// The command line of daybrite-today.
//
// ParseTodayOptions reads the arguments into TodayOptions and checks what can
// be checked without touching the device: the forms of sizes, dates and
// numbers, the locale name, and options that exclude each other. A refused
// command line gets a one-line message; main prints it with the usage text
// and exits with status 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

enum class TodayMode {
    Window,    // an SDL window, the mouse as the stylus
    Headless,  // no window: snapshots, printing, scripts, or an idle host
};

struct TodayOptions {
    std::string device;      // empty: the platform's default device root
    int screenWidth = 240;
    int screenHeight = 320;
    std::string locale;      // empty: the device default
    std::optional<SYSTEMTIME> date;  // local start of the virtual clock
    std::string timeZone;    // empty: the process's zone
    std::optional<TodayMode> mode;   // empty: decided by the display
    std::string pngPath;
    bool printAgenda = false;
    std::string scriptPath;
    int fillerHeight = 0;    // 0: no filler item
    std::string modulePath;  // empty: next to the executable, else the installed module
    int scale = 0;           // window magnification; 0: from the saved size or the display
    bool help = false;

    // --png, --print-agenda and --script run headless and stop by themselves.
    bool HasHeadlessTask() const { return !pngPath.empty() || printAgenda || !scriptPath.empty(); }
    // Only the agenda's text is asked for: no snapshot, no script to look.
    bool PrintsOnly() const { return printAgenda && pngPath.empty() && scriptPath.empty(); }
};

struct TodayOptionsResult {
    TodayOptions options;
    std::string error;  // empty when the command line was accepted
};

TodayOptionsResult ParseTodayOptions(const std::vector<std::string>& arguments);

// The mode the host runs in: the one asked for, else a window when a display
// ($DISPLAY or $WAYLAND_DISPLAY) is present and no headless task is given.
TodayMode ResolveTodayMode(const TodayOptions& options);

// The usage text printed by --help and after a refused command line.
std::string TodayUsage();
