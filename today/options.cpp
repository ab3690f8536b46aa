/*
 * Parses the host's command line into TodayOptions. Each argument is looked up in a table of
 * options that take a value; if it is not there, it is tried as a flag. The first refusal stops
 * the parse and keeps its message. A value may follow as the next argument or after '=' in the
 * same argument. After all arguments are read, combinations that cannot run together are refused
 * unless help was asked for. ResolveTodayMode then picks window or headless from the options, and
 * failing those from the display variables in the environment.
 */
#include "today/options.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "platform/nls.h"
#include "today/script/text_parse.h"

namespace {

// Returns the complete message for a refused value, empty when accepted.
using ValueSetter = std::function<std::string(TodayOptions&, const std::string& name, const std::string& value)>;

std::string KnownLocales() {
    std::string list;
    // Joins the names with ", " and no leading separator, for example "a, b, c".
    for (const char* name : SupportedLocales()) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

std::string SetScreen(TodayOptions& options, const std::string&, const std::string& value) {
    std::optional<SIZE> size = ParseScreenSize(value);
    if (!size) return "--screen wants WIDTHxHEIGHT from 1 to 8192, not '" + value + "'";
    // Width and height are set together, and only when the whole value parses.
    options.screenWidth = size->cx;
    options.screenHeight = size->cy;
    return {};
}

std::string SetLocale(TodayOptions& options, const std::string&, const std::string& value) {
    if (LocaleNameToLCID(value.c_str()) == 0) {
        return "unknown locale '" + value + "'; known locales: " + KnownLocales();
    }
    options.locale = value;
    return {};
}

std::string SetDate(TodayOptions& options, const std::string&, const std::string& value) {
    // The parse result is stored even on failure, so a refused --date leaves date empty rather
    // than holding an earlier value.
    options.date = ParseLocalDateTime(value);
    if (!options.date) return "--date wants a valid YYYY-MM-DDTHH:MM, not '" + value + "'";
    return {};
}

std::string SetFiller(TodayOptions& options, const std::string&, const std::string& value) {
    std::optional<int> pixels = ParseInteger(value);
    // The range is inclusive: 0 and 8192 are accepted, while -1 and 8193 are refused.
    if (!pixels || *pixels < 0 || *pixels > 8192) return "--filler wants a height from 0 to 8192, not '" + value + "'";
    options.fillerHeight = *pixels;
    return {};
}

std::string SetScale(TodayOptions& options, const std::string&, const std::string& value) {
    std::optional<int> scale = ParseInteger(value);
    // Inclusive as well: 1 and 6 pass, 0 and 7 are refused.
    if (!scale || *scale < 1 || *scale > 6) return "--scale wants a whole number from 1 to 6, not '" + value + "'";
    options.scale = *scale;
    return {};
}

ValueSetter SetText(std::string TodayOptions::*field) {
    // One lambda per string member, reached through a pointer to member, serves --device, --tz,
    // --png, --script and --module. An empty value is refused with the option's name.
    return [field](TodayOptions& options, const std::string& name, const std::string& value) -> std::string {
        if (value.empty()) return name + " needs a value";
        options.*field = value;
        return {};
    };
}

const std::map<std::string, ValueSetter>& ValueOptions() {
    // Built once on first use and then shared. Keys are exact spellings, so an inline "=value"
    // must be split off before lookup.
    static const std::map<std::string, ValueSetter> options = {
        {"--device", SetText(&TodayOptions::device)},
        {"--screen", &SetScreen},
        {"--locale", &SetLocale},
        {"--date", &SetDate},
        {"--tz", SetText(&TodayOptions::timeZone)},
        {"--png", SetText(&TodayOptions::pngPath)},
        {"--script", SetText(&TodayOptions::scriptPath)},
        {"--filler", &SetFiller},
        {"--module", SetText(&TodayOptions::modulePath)},
        {"--scale", &SetScale},
    };
    return options;
}

// Flags; false when `name` is not one.
bool SetFlag(TodayOptions& options, const std::string& name, std::string& error) {
    if (name == "--help" || name == "-h") {
        options.help = true;
    } else if (name == "--print-agenda") {
        options.printAgenda = true;
    } else if (name == "--window" || name == "--headless") {
        TodayMode mode = name == "--window" ? TodayMode::Window : TodayMode::Headless;
        // Repeating the same mode is accepted. The other mode sets error but still overwrites
        // mode, and the parse loop stops on that error.
        if (options.mode && *options.mode != mode) error = "--window and --headless exclude each other";
        options.mode = mode;
    } else {
        // Not a flag: the caller turns the name into an unknown-option or unexpected-argument
        // message.
        return false;
    }
    return true;
}

std::string CheckCombination(const TodayOptions& options) {
    if (options.mode == TodayMode::Window && options.HasHeadlessTask()) {
        return "--png, --print-agenda and --script run headless; they cannot be combined with --window";
    }
    // Any accepted --scale is 1 to 6, so this test catches every --scale that was given.
    if (options.scale && (options.mode == TodayMode::Headless || options.HasHeadlessTask())) {
        return "--scale sizes the window; it cannot be combined with --headless, --png, --print-agenda or --script";
    }
    return {};
}

}  // namespace

TodayOptionsResult ParseTodayOptions(const std::vector<std::string>& arguments) {
    TodayOptionsResult result;
    // Parsing stops at the first error, so later arguments are never examined.
    for (size_t i = 0; i < arguments.size() && result.error.empty(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split, at the first '=': "--png=a=b.png" gives the
        // name "--png" and the value "a=b.png". "-h=1" stays whole and is reported as unknown.
        if (size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            inlineValue = true;
        }
        auto option = ValueOptions().find(name);
        if (option != ValueOptions().end()) {
            // A value option in last place has nothing to take, so it is refused before i moves
            // past the end.
            if (!inlineValue && i + 1 >= arguments.size()) {
                result.error = name + " needs a value";
                break;
            }
            // The next argument is taken as the value whatever it looks like, so "--png
            // --headless" names a file called --headless.
            if (!inlineValue) value = arguments[++i];
            result.error = option->second(result.options, name, value);
        } else if (inlineValue || !SetFlag(result.options, name, result.error)) {
            result.error = name.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected argument '" + name + "'";
        }
    }
    // Help skips the combination checks, and main checks help before the error, so usage is shown
    // even beside conflicting options.
    if (result.error.empty() && !result.options.help) result.error = CheckCombination(result.options);
    return result;
}

TodayMode ResolveTodayMode(const TodayOptions& options) {
    // An explicit --window or --headless wins. After that, any task forces headless, and only then
    // does the environment decide.
    if (options.mode) return *options.mode;
    if (options.HasHeadlessTask()) return TodayMode::Headless;
    auto present = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable set to the empty string counts as absent.
        return value && *value;
    };
    return present("DISPLAY") || present("WAYLAND_DISPLAY") ? TodayMode::Window : TodayMode::Headless;
}

// main writes this text to stdout for --help, and to stderr after a usage error with exit status
// 2.
std::string TodayUsage() {
    return "Usage: daybrite-today [OPTIONS]\n"
           "Shows the Today screen with the Daybrite item, in a window or headless.\n"
           "\n"
           "  --device DIR        device root (default: $DAYBRITE_DEVICE, else\n"
           "                      $XDG_DATA_HOME/daybrite/device)\n"
           "  --screen WxH        screen size in pixels (default 240x320)\n"
           "  --locale NAME       device locale, such as en-US or de-DE (default en-US)\n"
           "  --date YYYY-MM-DDTHH:MM\n"
           "                      start the virtual clock at this local time\n"
           "                      (default: the real clock)\n"
           "  --tz ZONE           device time zone, such as Europe/Berlin\n"
           "  --window            show the screen in a window; the mouse is the stylus\n"
           "                      (default when a display is present)\n"
           "  --scale N           show each screen pixel N x N window pixels, 1 to 6\n"
           "                      (default: the last window's size, else the largest\n"
           "                      that fits the display)\n"
           "  --headless          run without a window\n"
           "  --png FILE          run the start-up until the item has loaded and\n"
           "                      painted, write the screen as PNG and exit\n"
           "  --print-agenda      after the first load, print the listed day's lines\n"
           "                      (KIND<TAB>TIME TEXT<TAB>TEXT) and exit\n"
           "  --script FILE       run a scripted session (see the README)\n"
           "  --filler PIXELS     add a host item of that height above the Daybrite item\n"
           "  --module PATH       the item module (default: QuillmarkDaybrite.so next to\n"
           "                      this program, else in ../lib/daybrite)\n"
           "  --help              show this text\n"
           "\n"
           "--png, --print-agenda and --script run headless on the virtual clock, from\n"
           "--date or the current time. --print-agenda alone keeps the screen off view:\n"
           "nothing is drawn.\n"
           "\n"
           "In the window: the mouse is the stylus and the wheel scrolls the agenda;\n"
           "Left and Right step the day, Home returns to today, O opens the options,\n"
           "F5 loads the day again. The window can be resized; the screen is shown at\n"
           "the largest whole multiple that fits. Its size and place are kept in\n"
           "$XDG_STATE_HOME/daybrite/window (~/.local/state/daybrite/window).\n"
           "\n"
           "Exit status: 0 success, 1 failure (module, device, script), 2 bad options.\n";
}
