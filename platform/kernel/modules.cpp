// Modules: shared objects loaded with dlopen, named by their load address.
// A module's constructor registers its descriptor (ordinals and resources)
// while dlopen runs, so no lock is held across dlopen or dlclose.
#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "kernel/modules.h"
#include "pim/utf.h"
#include "platform/kernel.h"

using pim::Utf16ToUtf8;

namespace daybrite {
namespace {

// descriptor comes from the module's own RegisterModuleDescriptor call, loads from LoadLibraryW. A
// record is erased only once it has neither, so either side may go first.
struct ModuleRecord {
    const ModuleDescriptor* descriptor = nullptr;
    std::vector<void*> loads;  // one dlopen handle per LoadLibraryW not yet freed
};

struct ModuleTable {
    std::mutex mutex;
    // Keyed by the object's load base address, which serves as its HINSTANCE and HMODULE.
    std::map<HINSTANCE, ModuleRecord> modules;
};

ModuleTable& Table() {
    static auto* table = new ModuleTable;
    return *table;
}

HINSTANCE BaseOf(const void* address) {
    Dl_info info{};
    // dli_fbase is the base address of the loaded object that contains address.
    if (!dladdr(address, &info) || !info.dli_fbase) return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

HINSTANCE BaseOfHandle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
    // The dynamic section l_ld lies inside the loaded object, so its address leads to the object's
    // base.
    return BaseOf(map->l_ld);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A device ".dll" is installed as a host ".so" of the same name.
std::u16string AsSharedObject(const std::u16string& path) {
    // The suffix matches case-insensitively: "\Windows\Foo.DLL" becomes "\Windows\Foo.so".
    if (path.size() < 4 || _wcsicmp(path.c_str() + path.size() - 4, u".dll") != 0) return {};
    return path.substr(0, path.size() - 4) + u".so";
}

// A host path, a device path, or a bare name looked up in \Windows first.
std::string HostPathOfModule(LPCWSTR path) {
    std::u16string text(path);
    if (text.empty()) return {};
    if (text[0] == u'/') return Utf16ToUtf8(text);
    // A bare "foo.dll" becomes "\Windows\foo.dll", which is tried as is and then as
    // "\Windows\foo.so"; the first that maps to an existing regular file wins.
    std::u16string devicePath = text.find(u'\\') == std::u16string::npos ? u"\\Windows\\" + text : text;
    for (const std::u16string& candidate : {devicePath, AsSharedObject(devicePath)}) {
        char host[4096];
        if (!candidate.empty() && DevicePathToHostPath(candidate.c_str(), host, sizeof host) && IsFile(host))
            return host;
    }
    // A device path with no file found gives "", so LoadLibraryW fails with ERROR_MOD_NOT_FOUND;
    // any other text goes to dlopen unchanged.
    return text[0] == u'\\' ? std::string() : Utf16ToUtf8(text);  // bare names: the loader's search path
}

// A dlopen handle for symbol lookup in `module`; `owned` says it must be closed.
void* SymbolHandle(HMODULE module, bool& owned) {
    owned = false;
    {
        ModuleTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto it = table.modules.find(module);
        // Reuses the first LoadLibraryW handle, which is not closed afterwards (owned stays
        // false).
        if (it != table.modules.end() && !it->second.loads.empty()) return it->second.loads.front();
    }
    Dl_info info{};
    // Only an exact base address is accepted; an address elsewhere inside a module is rejected.
    if (!module || !dladdr(module, &info) || info.dli_fbase != module) return nullptr;
    // RTLD_NOLOAD takes a reference only to an already loaded object and never loads one; failing
    // that, the program's own handle is used. Either way owned tells the caller to dlclose it.
    void* handle = info.dli_fname ? dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    if (!handle) handle = dlopen(nullptr, RTLD_LAZY);  // the program itself
    owned = handle != nullptr;
    return handle;
}

std::string ExportName(HMODULE module, LPCWSTR name) {
    // An ordinal is mapped to an export name through the module's descriptor; an unknown ordinal
    // or a missing descriptor gives "", which fails the lookup.
    if (!IS_INTRESOURCE(name)) return Utf16ToUtf8(name);
    WORD ordinal = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    const ModuleDescriptor* descriptor = FindModuleDescriptor(module);
    for (UINT i = 0; descriptor && i < descriptor->ordinalCount; ++i)
        if (descriptor->ordinals[i].ordinal == ordinal) return descriptor->ordinals[i].exportName;
    return {};
}

}  // namespace

const ModuleDescriptor* FindModuleDescriptor(HINSTANCE instance) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.modules.find(instance);
    return it == table.modules.end() ? nullptr : it->second.descriptor;
}

}  // namespace daybrite

using namespace daybrite;

HINSTANCE RegisterModuleDescriptor(const void* addressInModule, const ModuleDescriptor* descriptor) {
    HINSTANCE instance = BaseOf(addressInModule);
    if (!instance) return nullptr;
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // The module's constructor registers while dlopen runs, before LoadLibraryW adds its load, so
    // operator[] may create the record here.
    table.modules[instance].descriptor = descriptor;
    return instance;
}

void UnregisterModuleDescriptor(HINSTANCE instance) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.modules.find(instance);
    if (it == table.modules.end()) return;
    it->second.descriptor = nullptr;
    // The record is kept while loads remain, so FreeLibrary still finds it.
    if (it->second.loads.empty()) table.modules.erase(it);
}

const ModuleDescriptor* GetModuleDescriptor(HINSTANCE instance) { return FindModuleDescriptor(instance); }

HMODULE LoadLibraryW(LPCWSTR path) {
    std::string hostPath = path ? HostPathOfModule(path) : std::string();
    // RTLD_NOW makes unresolved symbols fail at load; RTLD_LOCAL keeps the module's symbols out of
    // the global namespace.
    void* handle = hostPath.empty() ? nullptr : dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    HINSTANCE instance = handle ? BaseOfHandle(handle) : nullptr;
    if (!instance) {
        if (handle) dlclose(handle);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Loading the same module twice returns the same instance but adds a second handle, and each
    // needs its own FreeLibrary.
    table.modules[instance].loads.push_back(handle);
    return instance;
}

BOOL FreeLibrary(HMODULE module) {
    void* handle = nullptr;
    {
        ModuleTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto it = table.modules.find(module);
        if (it == table.modules.end() || it->second.loads.empty()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // The most recent load is released first.
        handle = it->second.loads.back();
        it->second.loads.pop_back();
        if (it->second.loads.empty() && !it->second.descriptor) table.modules.erase(it);
    }
    // Called outside the lock because the module's destructor calls UnregisterModuleDescriptor,
    // which takes the same mutex.
    dlclose(handle);  // may run the module's destructor, which unregisters it
    return TRUE;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
    std::string exportName = name ? ExportName(module, name) : std::string();
    bool owned = false;
    void* handle = exportName.empty() ? nullptr : SymbolHandle(module, owned);
    void* symbol = handle ? dlsym(handle, exportName.c_str()) : nullptr;
    if (owned) dlclose(handle);
    if (!symbol) {
        // With a name but no handle the module is unknown (ERROR_INVALID_HANDLE); otherwise the
        // name was not exported or could not be mapped (ERROR_PROC_NOT_FOUND).
        SetLastError(handle || exportName.empty() ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}
