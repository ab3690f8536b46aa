#include "support/locale_guard.h"

#include <gtest/gtest.h>

#include "platform/nls.h"

// The current locale is saved before switching, and the destructor restores it without checking
// the result.
LocaleGuard::LocaleGuard(const char* name) : previous_(GetDeviceLocale()) {
    EXPECT_TRUE(SetDeviceLocale(name)) << "locale " << name << " refused";
}

LocaleGuard::~LocaleGuard() { SetDeviceLocale(previous_.c_str()); }
