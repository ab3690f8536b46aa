// The library entry point. ELF has no DllMain, so a static object stands in
// for process attach (its constructor) and detach (its destructor). Its
// destructor is registered when the module is loaded, after the platform
// library is up, so it runs before the platform goes away at exit and at
// FreeLibrary.
#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/host/initialize_custom_item.h"
#include "plugin/host/item_probe.h"
#include "plugin/core/plugin_state.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/module_descriptor.h"

namespace {

struct LibraryEntry {
    LibraryEntry() {
        HINSTANCE instance = RegisterModuleDescriptor(reinterpret_cast<const void*>(&InitializeCustomItem),
                                                      DaybriteModuleDescriptor());
        pluginState.moduleInstance = instance;
        SetResourceInstance(instance);
        pluginState.initialised = false;
        RegisterItemProbe(instance);
    }

    ~LibraryEntry() {
        HINSTANCE instance = pluginState.moduleInstance;
        UnregisterClassW(kPluginClassName, instance);
        UnregisterItemProbe(instance);
        UnregisterModuleDescriptor(instance);
    }
};

LibraryEntry libraryEntry;

}  // namespace
