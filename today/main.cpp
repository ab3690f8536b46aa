// daybrite-today: the Today screen host. Reads the options, prepares the
// device, starts the clock and the screen, loads the item and runs the mode
// asked for.
#include <malloc.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/clock.h"
#include "platform/device_store.h"
#include "platform/kernel.h"
#include "platform/menu_host.h"
#include "platform/nls.h"
#include "platform/screen.h"
#include "platform/window_host.h"
#include "today/demo/device_programs.h"
#include "today/demo/device_setup.h"
#include "today/first_run.h"
#include "today/item_module.h"
#include "today/live_loop.h"
#include "today/options.h"
#include "today/screen/program_cards.h"
#include "today/script/script.h"
#include "today/script/script_commands.h"
#include "today/script/script_run.h"
#include "today/screen/sdl_presenter.h"
#include "today/startup_run.h"
#include "today/today_host.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& message) {
    std::cerr << "daybrite-today: " << message << '\n';
    return kExitFailure;
}

int FailUsage(const std::string& message) {
    std::cerr << "daybrite-today: " << message << "\n\n" << TodayUsage();
    return kExitUsage;
}

// Device root, locale and time zone: settings of the device, made before
// anything reads them. Returns 0, or the exit status.
int ApplyDeviceOptions(const TodayOptions& options) {
    if (!options.device.empty()) {
        std::error_code ignored;
        SetDeviceRoot(std::filesystem::absolute(options.device, ignored).string().c_str());
    }
    if (!options.locale.empty() && !SetDeviceLocale(options.locale.c_str())) {
        return FailUsage("unknown locale '" + options.locale + "'");
    }
    if (!options.timeZone.empty() && !SetDeviceTimeZone(options.timeZone.c_str())) {
        return FailUsage("unknown time zone '" + options.timeZone + "'");
    }
    return 0;
}

// Scripts, snapshots and printing run on the virtual clock so that they see
// the same thing every time; a session with a person runs on the real one.
void StartClock(const TodayOptions& options) {
    if (options.date) {
        UseVirtualClock(*options.date);
    } else if (options.HasHeadlessTask() || LacksDisplayAndTask(options)) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        UseVirtualClock(now);
    }
}

int RunScriptTask(TodayHost& host, const Script& script, const TodayOptions& options) {
    ScriptContext context{host, std::cout};
    context.beepsSeen = GetBeepCount();
    std::string failure = RunScript(script, context);
    std::cout.flush();
    if (!failure.empty()) return Fail(failure);
    if (options.printAgenda) PrintAgenda(host.Probe(), std::cout);
    if (!options.pngPath.empty() && !WriteSurfacePng(nullptr, options.pngPath.c_str())) {
        return Fail("cannot write " + options.pngPath);
    }
    return 0;
}

// Headless, nothing can tap an open pop-up menu once the script is blocked
// in it: a menu without a pre-set answer is dismissed instead of waiting.
BOOL DismissUnansweredMenu(void*) { return FALSE; }

int RunMode(TodayHost& host, const TodayOptions& options, const Script* script) {
    if (script || options.HasHeadlessTask() || ResolveTodayMode(options) == TodayMode::Headless) {
        // A script goes on inside the item's modal sheet; menus stay dismissed.
        SetMenuIdleCallback(script ? &RunScriptStepInModal : &DismissUnansweredMenu, nullptr);
    }
    if (script) return RunScriptTask(host, *script, options);
    if (options.HasHeadlessTask()) {
        return RunStartupTask(host, {options.pngPath, options.printAgenda}, std::cout, std::cerr);
    }
    if (LacksDisplayAndTask(options)) return RunWithoutDisplay(host, std::cout, std::cerr);
    if (ResolveTodayMode(options) == TodayMode::Headless) return RunHeadlessLoop(host);
    std::string error;
    int status = RunWindowMode(host, options.scale, error);
    if (!error.empty()) Fail(error);
    return status;
}

int RunToday(const TodayOptions& options) {
    if (int status = ApplyDeviceOptions(options)) return status;
    // Overlaps reading fonts and locale data with the device's preparation.
    PrepareToDraw();

    // A script is read and checked whole before the item starts.
    ScriptLoadResult script;
    if (!options.scriptPath.empty()) {
        script = LoadScript(options.scriptPath, ScriptCommands());
        if (!script.error.empty()) return Fail(script.error);
    }

    StartClock(options);
    // After the clock: a fresh device's demo store is dated by the device's today.
    std::string error;
    if (!PrepareDevice(error)) return Fail(error);
    // Overlaps the store's first open with loading the item.
    PrepareDeviceStore();
    InstallDevicePrograms(DefaultCompanionPath(), std::cerr);
    SetScreenSize(options.screenWidth, options.screenHeight);
    CreateScreen(options.screenWidth, options.screenHeight);

    TodayHost host;
    std::string module = options.modulePath.empty() ? DefaultModulePath() : options.modulePath;
    if (!host.Start({module, options.fillerHeight, !options.PrintsOnly()}, error)) return Fail(error);
    // Only a headless run without a script echoes program screens: scripts read them with "cards".
    const bool echo = options.scriptPath.empty() &&
                      (options.HasHeadlessTask() || ResolveTodayMode(options) == TodayMode::Headless);
    StartProgramCards(host, echo ? CardEcho::StandardOutput : CardEcho::None);
    int status = RunMode(host, options, options.scriptPath.empty() ? nullptr : &script.script);
    StopProgramCards();
    host.Stop();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Every paint takes and frees screen-sized surfaces. Above glibc's
    // default threshold each would be a fresh mapping, faulted in page by
    // page and handed back; from the heap they are reused.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    TodayOptionsResult parsed = ParseTodayOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.options.help) {
        std::cout << TodayUsage();
        return 0;
    }
    if (!parsed.error.empty()) return FailUsage(parsed.error);
    return RunToday(parsed.options);
}
