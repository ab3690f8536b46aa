// Running a program to its end under a handicap: a cap on the size of any
// file it writes (a disk that fills up), or as an unprivileged user (so a
// file's missing write permission holds even when the tests run as root).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ChildLimits {
    std::optional<long> fileSizeBytes;  // RLIMIT_FSIZE; writes past it fail
    bool dropRoot = false;              // when root: run as "nobody"
};

struct LimitedOutcome {
    int exitStatus = -1;  // -1 when it did not exit (a signal)
    std::string errorOutput;
};

// Runs `argv` with DAYBRITE_DEVICE=device to its end.
LimitedOutcome RunLimited(const std::vector<std::string>& argv, const std::string& device, const ChildLimits& limits);

// The uid RunLimited runs a dropRoot child as; 0 when no such user exists.
unsigned UnprivilegedUid();
