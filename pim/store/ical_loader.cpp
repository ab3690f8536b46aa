// The store library's ical side: the ical library beside it, loaded on the
// first call that needs it.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pim/store/ical_side.h"

namespace pim {
namespace {

constexpr const char* kLibraryName = "libdaybrite-pim-ical.so";

// Beside this library, wherever it was loaded from; by name when that
// cannot be told.
std::string LibraryPath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&LibraryPath), &info) || !info.dli_fname) return kLibraryName;
    std::string self = info.dli_fname;
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? kLibraryName : self.substr(0, slash + 1) + kLibraryName;
}

}  // namespace

const IcalSide* LoadIcalSide() {
    std::string path = LibraryPath();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        std::fprintf(stderr, "daybrite: cannot load %s: %s\n", path.c_str(), dlerror());
        std::abort();
    }
    auto entry = reinterpret_cast<decltype(&daybrite_pim_ical_side)>(dlsym(library, "daybrite_pim_ical_side"));
    if (!entry) {
        std::fprintf(stderr, "daybrite: %s has no entry point\n", path.c_str());
        std::abort();
    }
    return entry();  // the library stays loaded for the life of the process
}

}  // namespace pim
