// The "Edit" control's class (controls.h describes it).
#pragma once

namespace controls {

bool EnsureEditClass();

}  // namespace controls
