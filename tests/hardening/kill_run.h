// Running a program and killing it with SIGKILL at a chosen moment, as a
// power cut or the task manager would, and checking what it left on disk.
//
// A program is started with fork and exec (its output thrown away), given
// the device through DAYBRITE_DEVICE, and killed after `delay` unless it
// has already ended. The delays are drawn from a fixed seed, so a failing
// round can be replayed; DAYBRITE_KILL_ROUNDS sets how many rounds a test
// runs (its default keeps the test short).
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class RunEnd { Finished, Killed };

struct KillOutcome {
    RunEnd end = RunEnd::Finished;
    int exitStatus = -1;  // when it finished: its exit status
};

// Starts `argv` with DAYBRITE_DEVICE=device (and TZ=UTC) and kills it after
// `delay`, unless it ends first.
KillOutcome RunThenKill(const std::vector<std::string>& argv, const std::string& device,
                        std::chrono::microseconds delay);

// How long `argv` takes to run to its end; -1 us when it does not exit 0.
std::chrono::microseconds TimeToFinish(const std::vector<std::string>& argv, const std::string& device);

// Runs `argv` to its end with the device and returns what it printed on
// standard output; `exitStatus` gets its exit status.
std::string RunForOutput(const std::vector<std::string>& argv, const std::string& device, int* exitStatus);

// The rounds to run: DAYBRITE_KILL_ROUNDS when set, else `fallback`.
int KillRounds(int fallback);

// Kill moments spread over [0, span], from a fixed seed.
class KillMoments {
public:
    explicit KillMoments(std::chrono::microseconds span, std::uint32_t seed = 20261213);
    std::chrono::microseconds Next();

private:
    std::mt19937 random_;
    std::uniform_int_distribution<std::int64_t> spread_;
};

// SQLite's own verdict on the database file: "ok", or what is wrong.
std::string IntegrityCheck(const std::string& path);

// Copies every file of `from` into `to` (replacing `to`'s files), so each
// round starts from the same saved state.
void RestoreFolder(const std::string& from, const std::string& to);
