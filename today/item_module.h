// Loading a Today item module and finding its two exports by ordinal:
// InitializeCustomItem (240) and CustomItemOptionsDlgProc (241).
//
// The module is loaded with the platform's LoadLibraryW so that it shares the
// one platform library (window manager, registry, clock) with the host.
#pragma once

#include <string>

#include "platform/kernel.h"
#include "platform/today.h"

struct ItemModule {
    HMODULE module = nullptr;
    PFNCUSTOMINITIALIZEITEM initialize = nullptr;
    FARPROC optionsDialogProc = nullptr;  // CustomItemOptionsDlgProc, for the options dialog
};

struct ItemModuleResult {
    ItemModule module;
    std::string error;  // why it could not be used; empty on success
};

// `path` is a host path. On failure nothing stays loaded.
ItemModuleResult LoadItemModule(const std::string& path);
void FreeItemModule(ItemModule& module);

// QuillmarkDaybrite.so in the executable's folder (the build folder), else
// in ../lib/daybrite beside it (an installed tree); the first when neither
// holds one, so an error names it.
std::string DefaultModulePath();
