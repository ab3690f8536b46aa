// The "button" control's class (controls.h describes it).
#pragma once

#include "platform/types.h"

namespace controls {

constexpr WCHAR kButtonClass[] = u"button";
bool EnsureButtonClass();

}  // namespace controls
