// The device time zone: the process's own zone (TZ, /etc/localtime) until a
// host or test names another. Conversions hold the lock for the ICU call so
// a zone change never frees a zone in use.
#include "kernel/time_zone.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "kernel/civil.h"
#include "platform/clock.h"

namespace daybrite {
namespace {

struct ZoneState {
    std::mutex mutex;
    std::unique_ptr<icu::TimeZone> zone;
    const std::string* name = nullptr;
    std::set<std::string> names;  // every name handed out stays valid
};

ZoneState& State() {
    static auto* state = new ZoneState;
    return *state;
}

std::unique_ptr<icu::TimeZone> CreateZone(const std::string& ianaName) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(ianaName)));
    icu::UnicodeString id;
    if (!zone || zone->getID(id) == UNICODE_STRING_SIMPLE(UCAL_UNKNOWN_ZONE_ID)) return nullptr;
    return zone;
}

void EnsureZoneLocked(ZoneState& state) {
    if (state.zone) return;
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    std::string id;
    icu::UnicodeString unicodeId;
    if (host) host->getID(unicodeId).toUTF8String(id);
    if (!host || id == UCAL_UNKNOWN_ZONE_ID) {
        id = "UTC";
        host = CreateZone(id);
    }
    state.zone = std::move(host);
    state.name = &*state.names.insert(id).first;
}

double ToUDate(std::int64_t ticks) {
    return static_cast<double>((ticks - kUnixEpochTicks) / kTicksPerMillisecond);
}

}  // namespace

std::int64_t UtcToLocalOffsetMs(std::int64_t utcTicks) {
    ZoneState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureZoneLocked(state);
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    state.zone->getOffset(ToUDate(utcTicks), false, raw, dst, status);
    return U_SUCCESS(status) ? static_cast<std::int64_t>(raw) + dst : 0;
}

std::int64_t LocalToUtcOffsetMs(std::int64_t localTicks) {
    ZoneState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureZoneLocked(state);
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    if (auto* basic = dynamic_cast<icu::BasicTimeZone*>(state.zone.get())) {
        basic->getOffsetFromLocal(ToUDate(localTicks), UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, dst, status);
    } else {
        state.zone->getOffset(ToUDate(localTicks), true, raw, dst, status);
    }
    return U_SUCCESS(status) ? static_cast<std::int64_t>(raw) + dst : 0;
}

}  // namespace daybrite

using namespace daybrite;

bool SetDeviceTimeZone(const char* ianaName) {
    if (!ianaName) return false;
    std::unique_ptr<icu::TimeZone> zone = CreateZone(ianaName);
    if (!zone) return false;
    ZoneState& state = State();
    std::lock_guard lock(state.mutex);
    state.zone = std::move(zone);
    state.name = &*state.names.insert(ianaName).first;
    return true;
}

const char* GetDeviceTimeZone() {
    ZoneState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureZoneLocked(state);
    return state.name->c_str();
}
