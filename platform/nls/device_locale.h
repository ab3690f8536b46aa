// Which locale an LCID means: the device locale for the default ids, a
// supported locale for its own id.
#pragma once

#include "nls/locale_data.h"
#include "platform/nls.h"

namespace nls {

// Null for an LCID that is not supported (or whose data ICU cannot give).
const LocaleData* ResolveLocale(LCID locale);

}  // namespace nls
