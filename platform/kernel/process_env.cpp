/*
 * Builds the environment for started programs and reads part of it back inside a started program.
 * ChildEnvironment copies the parent's entries minus the four names it sets, then appends the
 * device root, locale, a non-empty time zone and, under the virtual clock, that clock's local
 * time. AdoptInheritedClock parses that time and starts a virtual clock from it, so ClockText's
 * layout and the sscanf pattern must stay in step.
 */
#include "kernel/process_env.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "platform/process_host.h"

namespace {

bool NamedOneOf(const char* entry, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // The '=' check makes this an exact name match, so TZ matches TZ=UTC but not TZX=1.
        if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=') return true;
    }
    return false;
}

std::string ClockText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond, now.wMilliseconds);
    return text;
}

}  // namespace

std::vector<std::string> ChildEnvironment(char** parent) {
    std::vector<std::string> set{"DAYBRITE_DEVICE", "DAYBRITE_LOCALE", "TZ", kInheritedClockVariable};
    std::vector<std::string> env;
    for (char** entry = parent; entry && *entry; ++entry) {
        if (!NamedOneOf(*entry, set)) env.emplace_back(*entry);
    }
    env.push_back(std::string("DAYBRITE_DEVICE=") + GetDeviceRoot());
    env.push_back(std::string("DAYBRITE_LOCALE=") + GetDeviceLocale());
    if (const char* zone = GetDeviceTimeZone(); zone && *zone) env.push_back(std::string("TZ=") + zone);
    if (GetClockMode() == ClockMode::Virtual) env.push_back(std::string(kInheritedClockVariable) + "=" + ClockText());
    return env;
}

bool AdoptInheritedClock() {
    const char* text = std::getenv(kInheritedClockVariable);
    if (!text) return false;
    unsigned year, month, day, hour, minute, second, millisecond;
    // A missing variable or fewer than seven parsed fields gives false.
    if (std::sscanf(text, "%u-%u-%u %u:%u:%u.%u", &year, &month, &day, &hour, &minute, &second, &millisecond) != 7) {
        return false;
    }
    SYSTEMTIME start{static_cast<WORD>(year),   static_cast<WORD>(month),  0, static_cast<WORD>(day),
                     static_cast<WORD>(hour),   static_cast<WORD>(minute), static_cast<WORD>(second),
                     static_cast<WORD>(millisecond)};
    UseVirtualClock(start);
    // Reports whether the virtual clock is in force after the call, not merely that parsing
    // succeeded.
    return GetClockMode() == ClockMode::Virtual;
}
