// Restores an environment variable when the test ends.
#pragma once

#include <cstdlib>
#include <string>

// Records whether the variable existed, and its value, when the guard is made. The destructor
// either sets that value back with overwrite or unsets the variable. Only the name pointer is
// kept, so the string must outlive the guard.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        had_ = value != nullptr;
        if (had_) value_ = value;
    }
    ~EnvGuard() {
        if (had_) setenv(name_, value_.c_str(), 1);
        else unsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    bool had_;
    std::string value_;
};
