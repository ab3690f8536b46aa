#include "today/script/script_run.h"

#include "platform/dialog_host.h"
#include "platform/menu_host.h"

namespace {

// The run of this thread's script; runs nest only through modal loops.
thread_local ScriptRun* activeRun = nullptr;

std::string Located(const Script& script, const ScriptStep& step, const std::string& problem) {
    return script.path + ":" + std::to_string(step.line) + ": " + step.command + ": " + problem;
}

}  // namespace

ScriptRun::ScriptRun(const Script& script, ScriptContext& context)
    : script_(script), context_(context), outer_(activeRun) {
    activeRun = this;
}

ScriptRun::~ScriptRun() { activeRun = outer_; }

bool ScriptRun::RunNext() {
    if (!failure_.empty() || context_.quit || next_ >= script_.steps.size()) return false;
    const ScriptStep& step = script_.steps[next_++];
    std::string problem = step.action(context_);
    if (!problem.empty() && failure_.empty()) failure_ = Located(script_, step, problem);
    return failure_.empty() && !context_.quit;
}

std::string ScriptRun::RunAll() {
    while (RunNext()) {
    }
    return failure_;
}

BOOL RunScriptStepInModal(void*) {
    if (!activeRun || IsMenuOpen() || IsDialogOpen()) return FALSE;
    return activeRun->RunNext() ? TRUE : FALSE;
}
