// The device root: where it is, and who must hear that it moved.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/kernel.h"

namespace fs = std::filesystem;

namespace {

// All access goes through mutex. root points into roots, whose set nodes never move, so each
// c_str() handed out by GetDeviceRoot stays valid after later SetDeviceRoot calls.
struct RootState {
    std::mutex mutex;
    const std::string* root = nullptr;  // null until resolved
    std::set<std::string> roots;        // every root handed out stays valid
    // Listeners are keyed by ids from nextListener, starting at 1, so RemoveDeviceRootListener can
    // erase one; map order calls them in registration order.
    std::map<int, std::pair<DeviceRootListener, void*>> listeners;
    int nextListener = 1;
};

RootState& State() {
    // Never deleted, so no destructor runs at exit and the state stays usable during static
    // destruction.
    static auto* state = new RootState;
    return *state;
}

std::string NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset and an empty variable both give "".
    return value && *value ? value : "";
}

std::string HomeFolder() {
    std::string home = NonEmptyEnv("HOME");
    if (home.empty()) {
        // The password database is tried only when HOME is unset or empty; "/tmp" is used when
        // both give nothing.
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
    }
    return home.empty() ? "/tmp" : home;
}

std::string DefaultRoot() {
    std::string fromEnv = NonEmptyEnv("DAYBRITE_DEVICE");
    // DAYBRITE_DEVICE overrides everything; otherwise, with XDG_DATA_HOME unset and HOME=/home/u,
    // the root is /home/u/.local/share/daybrite/device.
    if (!fromEnv.empty()) return fromEnv;
    std::string dataHome = NonEmptyEnv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (dataHome.empty() || dataHome[0] != '/') dataHome = HomeFolder() + "/.local/share";
    return dataHome + "/daybrite/device";
}

std::string Normalise(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // When absolute fails the path is normalised as given. Trailing slashes are then stripped so
    // "/srv/dev/./x/" and "/srv/dev/x" compare equal; a lone "/" is kept.
    std::string text = (error ? fs::path(path) : absolute).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

const std::string* ResolveLocked(RootState& state) {
    // Resolves the default lazily on first use; the caller must hold the mutex.
    if (!state.root) state.root = &*state.roots.insert(Normalise(DefaultRoot())).first;
    return state.root;
}

}  // namespace

const char* GetDeviceRoot() {
    RootState& state = State();
    std::lock_guard lock(state.mutex);
    return ResolveLocked(state)->c_str();
}

void SetDeviceRoot(const char* hostPath) {
    RootState& state = State();
    std::vector<std::pair<DeviceRootListener, void*>> toCall;
    {
        std::lock_guard lock(state.mutex);
        const std::string* before = ResolveLocked(state);
        // Clearing first means a null or empty hostPath drops any override and ResolveLocked falls
        // back to the default.
        state.root = nullptr;
        if (hostPath && *hostPath) state.root = &*state.roots.insert(Normalise(hostPath)).first;
        // Compares strings, not pointers: setting the same root again returns without notifying
        // anyone.
        if (*ResolveLocked(state) == *before) return;
        // Listeners are copied under the lock and called after it is released, so a listener may
        // call GetDeviceRoot or add or remove listeners without deadlocking.
        for (const auto& [id, listener] : state.listeners) toCall.push_back(listener);
    }
    for (const auto& [listener, context] : toCall) listener(context);
}

bool EnsureDeviceRoot() {
    std::error_code error;
    fs::path root = GetDeviceRoot();
    // The create error is ignored; is_directory decides, so an already existing directory also
    // gives true.
    fs::create_directories(root, error);
    return fs::is_directory(root, error);
}

int AddDeviceRootListener(DeviceRootListener listener, void* context) {
    RootState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextListener++;
    state.listeners[id] = {listener, context};
    return id;
}

void RemoveDeviceRootListener(int id) {
    RootState& state = State();
    std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}
