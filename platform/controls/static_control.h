// The "static" control's class (controls.h describes it).
#pragma once

#include "platform/types.h"

namespace controls {

constexpr WCHAR kStaticClass[] = u"static";
bool EnsureStaticClass();

}  // namespace controls
