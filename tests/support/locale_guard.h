// Switches the device locale for the life of a test and restores the one
// before. A name the platform refuses fails the test at once.
#pragma once

#include <string>

class LocaleGuard {
public:
    explicit LocaleGuard(const char* name);
    ~LocaleGuard();
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    std::string previous_;
};
