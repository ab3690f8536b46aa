/*
 * ScriptRun keeps a run's place in its steps, so the outer loop and the modal idle callback share
 * one position. The thread_local activeRun points to the innermost run: the constructor sets it
 * and the destructor restores the outer run. RunScriptStepInModal declines while a menu is open,
 * or while a dialog is open unless the next step works on that dialog.
 */
#include "today/script/script_run.h"

#include "platform/dialog_host.h"
#include "platform/menu_host.h"

namespace {

// The run of this thread's script; runs nest only through modal loops.
thread_local ScriptRun* activeRun = nullptr;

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
    // Only the first failure is kept, and it stops all later steps.
    if (!problem.empty() && failure_.empty()) failure_ = Located(script_.path, step.line, step.command, problem);
    return failure_.empty() && !context_.quit;
}

bool ScriptRun::NextOperatesDialog() const {
    if (next_ >= script_.steps.size()) return false;
    const std::string& command = script_.steps[next_].command;
    return command == "key" || command == "type" || command == "snapshot";
}

std::string ScriptRun::RunAll() {
    while (RunNext()) {
    }
    return failure_;
}

BOOL RunScriptStepInModal(void*) {
    if (!activeRun || IsMenuOpen()) return FALSE;
    if (IsDialogOpen() && !activeRun->NextOperatesDialog()) return FALSE;
    return activeRun->RunNext() ? TRUE : FALSE;
}
