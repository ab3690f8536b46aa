/*
 * Registers every dialog control class in one call; InitCommonControls is a thin entry point to
 * the same call and ignores its result.
 */
#include "controls/control_classes.h"

#include "controls/button_control.h"
#include "controls/combo_control.h"
#include "controls/edit_control.h"
#include "controls/static_control.h"
#include "platform/controls.h"

namespace controls {

bool EnsureControlClasses() {
    // Each registration runs before the results are combined, so one failing class does not stop
    // the others from registering.
    const bool statics = EnsureStaticClass();
    const bool buttons = EnsureButtonClass();
    const bool combos = EnsureComboClass();
    const bool edits = EnsureEditClass();
    return statics && buttons && combos && edits;
}

}  // namespace controls

void InitCommonControls() { controls::EnsureControlClasses(); }
