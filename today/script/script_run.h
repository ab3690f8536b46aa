// One run of a script, step by step, that modal loops can continue.
//
// A step may open something modal (the item's options sheet) that runs the
// thread's messages until the user leaves it; the script must go on meanwhile
// to operate it. So the run keeps its place: the outer loop takes steps in
// order, and while a modal loop has nothing to do it calls the idle callback,
// which takes the next step from the same place. When the modal loop ends, the
// outer loop carries on after the last step taken.
//
// Pop-up menus and the common dialogs (message box, colour chooser, file
// dialogs) take answers queued beforehand ("menu", "answer", "pick-colour",
// "pick-file"); one left without an answer is dismissed, unless the script's
// next step is "key", "type" or "snapshot": those continue with the dialog
// up, so a name can be typed into a file dialog and Enter pressed.
#pragma once

#include <string>

#include "platform/types.h"
#include "today/script/script.h"

class ScriptRun {
public:
    ScriptRun(const Script& script, ScriptContext& context);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Every step left; the first failure as "FILE:LINE: COMMAND: ...".
    std::string RunAll();
    // One step; false when there is none left, it failed or it quit.
    bool RunNext();
    // The next step types into or looks at an open common dialog.
    bool NextOperatesDialog() const;

private:
    const Script& script_;
    ScriptContext& context_;
    size_t next_ = 0;
    std::string failure_;
    ScriptRun* outer_ = nullptr;
};

// The idle callback for modal loops (menu_host.h): the next step of the
// active run, or FALSE when there is none or a menu or common dialog is open.
BOOL RunScriptStepInModal(void* context);
