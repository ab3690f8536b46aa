// Property sheet page handles: a table of copied PROPSHEETPAGEW records
// addressed by index + generation, so a destroyed handle resolves to nothing.
#pragma once

#include <optional>

#include "platform/property_sheet.h"

namespace controls {

std::optional<PROPSHEETPAGEW> ResolvePropertySheetPage(HPROPSHEETPAGE page);

}  // namespace controls
