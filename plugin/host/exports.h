// The module exports only InitializeCustomItem (ordinal 240) and
// CustomItemOptionsDlgProc (ordinal 241); everything else in it is hidden.
#pragma once

#define DAYBRITE_EXPORT extern "C" __attribute__((visibility("default")))
