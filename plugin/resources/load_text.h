// String-table texts of the plug-in module.
//
// LoadText and LoadTextAlt each load into their own static 1024-WCHAR
// buffer, so two texts can be in use in one formatted line; each result is
// valid until the next call of the same function. A missing id gives an empty
// text. Strings come from the module instance set by the library entry point.
#pragma once

#include "platform/types.h"

void SetResourceInstance(HINSTANCE instance);
HINSTANCE ResourceInstance();

LPCWSTR LoadText(UINT id);
LPCWSTR LoadTextAlt(UINT id);
