/*
 * Maps LCIDs and locale names to entries of the supported-locale table and keeps the device locale
 * as an index into it. The index is set lazily on first use, from DAYBRITE_LOCALE or else entry 0.
 * SetDeviceLocale overwrites the index and exports the name so child processes start with the same
 * locale. Name lookups ignore case and treat '_' as '-'.
 */
#include "nls/device_locale.h"

#include <atomic>
#include <cstdlib>

namespace nls {

namespace {

constexpr int kUnset = -1;
std::atomic<int> deviceIndex{kUnset};

char Fold(char c) {
    if (c == '_') return '-';
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// "de_DE", "DE-de" and "de-DE" all name de-DE.
int FindLocale(const char* name) {
    if (name == nullptr) return kUnset;
    auto table = SupportedLocaleTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const char* a = table[i].name;
        const char* b = name;
        // Stops at the end of the table name. A match needs both strings to end together, so "de"
        // does not match "de-DE".
        while (*a != 0 && Fold(*a) == Fold(*b)) {
            ++a;
            ++b;
        }
        if (*a == 0 && *b == 0) return static_cast<int>(i);
    }
    return kUnset;
}

int DeviceIndex() {
    int index = deviceIndex.load(std::memory_order_acquire);
    if (index != kUnset) return index;
    // A process started by another inherits its locale through the environment.
    int inherited = FindLocale(std::getenv("DAYBRITE_LOCALE"));
    int expected = kUnset;
    // If another thread stored an index first, that index is kept. The load below returns
    // whichever store won.
    deviceIndex.compare_exchange_strong(expected, inherited == kUnset ? 0 : inherited, std::memory_order_acq_rel);
    return deviceIndex.load(std::memory_order_acquire);
}

}  // namespace

const LocaleData* ResolveLocale(LCID locale) {
    if (locale == LOCALE_NEUTRAL || locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) {
        return LocaleDataAt(static_cast<size_t>(DeviceIndex()));
    }
    // The invariant locale is entry 0, the same entry the device falls back to.
    if (locale == LOCALE_INVARIANT) return LocaleDataAt(0);
    auto table = SupportedLocaleTable();
    for (size_t i = 0; i < table.size(); ++i) {
        // For example, 0x10407 is compared as 0x0407.
        if (table[i].lcid == (locale & 0xFFFF)) return LocaleDataAt(i);  // the sort id is ignored
    }
    return nullptr;
}

}  // namespace nls

bool SetDeviceLocale(const char* name) {
    int index = nls::FindLocale(name);
    if (index == nls::kUnset) return false;
    nls::deviceIndex.store(index, std::memory_order_release);
    // The name is exported in the table's spelling, so a child's lookup finds the same entry.
    setenv("DAYBRITE_LOCALE", nls::SupportedLocaleTable()[static_cast<size_t>(index)].name, 1);
    return true;
}

const char* GetDeviceLocale() { return nls::SupportedLocaleTable()[static_cast<size_t>(nls::DeviceIndex())].name; }

std::span<const char* const> SupportedLocales() { return nls::SupportedLocaleNames(); }

LCID LocaleNameToLCID(const char* name) {
    int index = nls::FindLocale(name);
    // An unknown name gives 0.
    return index == nls::kUnset ? 0 : nls::SupportedLocaleTable()[static_cast<size_t>(index)].lcid;
}

LCID GetUserDefaultLCID() { return nls::SupportedLocaleTable()[static_cast<size_t>(nls::DeviceIndex())].lcid; }

LCID GetSystemDefaultLCID() { return GetUserDefaultLCID(); }
