// A module that describes itself as the plug-in does: ordinals and strings
// registered from a constructor, unregistered from a destructor.
#include "platform/kernel.h"

extern "C" int ModuleAnswer() { return 42; }
extern "C" int ModuleOther() { return 7; }

namespace {
const ModuleOrdinal kOrdinals[] = {{240, "ModuleAnswer"}, {241, "ModuleOther"}};
const ModuleString kStrings[] = {{100, u"from the module"}};
const ModuleDescriptor kDescriptor = {kOrdinals, 2, kStrings, 1, nullptr, 0, nullptr, 0, nullptr, 0};
HINSTANCE instance = nullptr;

__attribute__((constructor)) void Load() { instance = RegisterModuleDescriptor(&kDescriptor, &kDescriptor); }
__attribute__((destructor)) void Unload() { UnregisterModuleDescriptor(instance); }
}  // namespace

extern "C" HINSTANCE ModuleInstance() { return instance; }
