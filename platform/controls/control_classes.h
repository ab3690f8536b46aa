// Registers the dialog controls' classes ("static", "button", "combobox")
// once per process; the dialog manager and the property sheet call it before
// they make controls. False when a class could not be registered.
#pragma once

namespace controls {

bool EnsureControlClasses();

}  // namespace controls
