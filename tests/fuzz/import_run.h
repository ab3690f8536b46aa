// One fuzz input through the public import: written to a file with the given
// extension and imported into a fresh store, which is then checked to be a
// sound database holding what the summary says was added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

void RunImport(const std::uint8_t* data, std::size_t size, const char* extension);

// A folder for one fuzzing process's files, memory-backed when the machine
// has it (a run writes thousands of files), removed at exit.
std::filesystem::path FuzzScratchFolder();
// Aborts unless the database at `path` is sound, as SQLite judges it.
void CheckStoreIntegrity(const std::string& path);
// Aborts when `condition` is false: the fuzzer reports it as a crash.
void FuzzCheck(bool condition);
