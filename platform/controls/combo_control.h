// The "combobox" control's class (controls.h describes it).
#pragma once

#include "platform/types.h"

namespace controls {

constexpr WCHAR kComboClass[] = u"combobox";
bool EnsureComboClass();

}  // namespace controls
