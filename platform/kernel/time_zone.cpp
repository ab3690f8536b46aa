// The device time zone: the process's own zone (TZ, /etc/localtime) until a
// host or test names another. Its rules are the system's zone files, read
// through the store's zone cache, so the clock and the store agree on every
// change, and both follow the system's time zone updates.
#include "kernel/time_zone.h"

#include <mutex>
#include <set>
#include <string>

#include "kernel/civil.h"
#include "pim/pim_time.h"
#include "platform/clock.h"

namespace daybrite {
namespace {

struct ZoneState {
    std::mutex mutex;
    const std::string* name = nullptr;
    std::set<std::string> names;  // every name handed out stays valid
};

ZoneState& State() {
    static auto* state = new ZoneState;
    return *state;
}

// A zone the system's zone files know by this name (never a VTIMEZONE text).
bool IsZoneName(const std::string& name) {
    return !name.empty() && name.rfind("BEGIN:", 0) != 0 && pim::IsKnownTimeZone(name);
}

const std::string& NameLocked(ZoneState& state) {
    if (!state.name) {
        std::string system = pim::SystemZoneName();
        state.name = &*state.names.insert(IsZoneName(system) ? system : "UTC").first;
    }
    return *state.name;
}

// The names stay put once handed out, so a conversion reads its zone's rules
// without the lock.
const std::string& ZoneName() {
    ZoneState& state = State();
    std::lock_guard lock(state.mutex);
    return NameLocked(state);
}

}  // namespace

std::int64_t UtcToLocalOffsetMs(std::int64_t utcTicks) {
    return (pim::UtcToLocal(utcTicks, ZoneName()) - utcTicks) / kTicksPerMillisecond;
}

std::int64_t LocalToUtcOffsetMs(std::int64_t localTicks) {
    return (localTicks - pim::LocalToUtc(localTicks, ZoneName())) / kTicksPerMillisecond;
}

}  // namespace daybrite

using namespace daybrite;

bool SetDeviceTimeZone(const char* ianaName) {
    if (!ianaName || !IsZoneName(ianaName)) return false;
    ZoneState& state = State();
    std::lock_guard lock(state.mutex);
    state.name = &*state.names.insert(ianaName).first;
    return true;
}

const char* GetDeviceTimeZone() {
    ZoneState& state = State();
    std::lock_guard lock(state.mutex);
    return NameLocked(state).c_str();
}
