/*
 * Detects a run with no display, no mode and no task, then prints the agenda through the startup
 * task and follows it with a hint on how to see the screen.
 */
#include "today/first_run.h"

#include <ostream>

#include "today/startup_run.h"

bool LacksDisplayAndTask(const TodayOptions& options) {
    return !options.mode && !options.HasHeadlessTask() && ResolveTodayMode(options) == TodayMode::Headless;
}

int RunWithoutDisplay(TodayHost& host, std::ostream& out, std::ostream& err) {
    // The task is given no PNG path and is asked to print the agenda.
    int status = RunStartupTask(host, {{}, true}, out, err);
    // Flushed first, so the agenda appears before the hint when both streams go to one terminal.
    out.flush();
    err << "daybrite-today: no display found, so the agenda is printed; open the window with a display "
           "($DISPLAY), or save a picture with --png today.png\n";
    return status;
}
