/*
 * Loads SDL 2 at run time with dlopen and binds each needed function by name into an SdlLibrary.
 * Open runs once per process through a function-local static, and every OpenSdl call returns that
 * one result: the bound functions, or the first error met.
 */
#include "today/screen/sdl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// SDL 2's run-time name, stable across its 2.x releases.
constexpr char kSdlSoname[] = "libSDL2-2.0.so.0";

struct Opened {
    SdlLibrary functions{};
    std::string error;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function, std::string& error) {
    // The symbol is cast to the exact pointer type; a missing one records which name failed.
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) error = std::string(kSdlSoname) + " has no " + name;
    return function != nullptr;
}

Opened Open() {
    Opened opened;
    // RTLD_NOW resolves everything at load so failures show here; RTLD_LOCAL keeps SDL's symbols
    // out of the global namespace.
    void* library = dlopen(kSdlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        // dlerror can return null, so a fallback message is made.
        opened.error = reason ? reason : std::string("cannot load ") + kSdlSoname;
        return opened;
    }
    SdlLibrary& f = opened.functions;
    std::string& e = opened.error;
    // && stops binding at the first missing symbol, so the error names that one.
    bool bound = Bind(library, "SDL_Init", f.Init, e) && Bind(library, "SDL_Quit", f.Quit, e) &&
                 Bind(library, "SDL_GetError", f.GetError, e) && Bind(library, "SDL_GetTicks", f.GetTicks, e) &&
                 Bind(library, "SDL_CreateWindow", f.CreateWindow, e) &&
                 Bind(library, "SDL_DestroyWindow", f.DestroyWindow, e) &&
                 Bind(library, "SDL_GetWindowSize", f.GetWindowSize, e) &&
                 Bind(library, "SDL_GetWindowPosition", f.GetWindowPosition, e) &&
                 Bind(library, "SDL_SetWindowMinimumSize", f.SetWindowMinimumSize, e) &&
                 Bind(library, "SDL_GetWindowDisplayIndex", f.GetWindowDisplayIndex, e) &&
                 Bind(library, "SDL_GetDisplayUsableBounds", f.GetDisplayUsableBounds, e) &&
                 Bind(library, "SDL_CreateRenderer", f.CreateRenderer, e) &&
                 Bind(library, "SDL_DestroyRenderer", f.DestroyRenderer, e) &&
                 Bind(library, "SDL_CreateTexture", f.CreateTexture, e) &&
                 Bind(library, "SDL_DestroyTexture", f.DestroyTexture, e) &&
                 Bind(library, "SDL_UpdateTexture", f.UpdateTexture, e) &&
                 Bind(library, "SDL_RenderClear", f.RenderClear, e) &&
                 Bind(library, "SDL_RenderCopy", f.RenderCopy, e) &&
                 Bind(library, "SDL_RenderFillRects", f.RenderFillRects, e) &&
                 Bind(library, "SDL_RenderPresent", f.RenderPresent, e) &&
                 Bind(library, "SDL_SetRenderDrawColor", f.SetRenderDrawColor, e) &&
                 Bind(library, "SDL_RegisterEvents", f.RegisterEvents, e) &&
                 Bind(library, "SDL_PushEvent", f.PushEvent, e) && Bind(library, "SDL_PollEvent", f.PollEvent, e) &&
                 Bind(library, "SDL_WaitEvent", f.WaitEvent, e) &&
                 Bind(library, "SDL_WaitEventTimeout", f.WaitEventTimeout, e) &&
                 Bind(library, "SDL_StartTextInput", f.StartTextInput, e);
    // On success the handle is kept open for the life of the process so the function pointers stay
    // valid.
    if (!bound) dlclose(library);
    return opened;
}

}  // namespace

const SdlLibrary* OpenSdl(std::string& error) {
    // Initialized once even with concurrent first calls; a failed load is not tried again.
    static const Opened opened = Open();
    if (!opened.error.empty()) {
        error = opened.error;
        return nullptr;
    }
    return &opened.functions;
}
