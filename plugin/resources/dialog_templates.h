// The module's dialog templates: the host's options dialog (500) and the
// eight options pages, every control at its place in dialog units. The
// module descriptor lists them.
#pragma once

#include "platform/kernel.h"

// The templates as module resources; `count` receives their number.
const ModuleBlob* ModuleDialogs(UINT* count);
