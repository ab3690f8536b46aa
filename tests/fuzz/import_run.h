// One fuzz input through the public import: written to a file with the given
// extension and imported into a fresh store, which is then checked to be a
// sound database holding what the summary says was added.
#pragma once

#include <cstddef>
#include <cstdint>

void RunImport(const std::uint8_t* data, std::size_t size, const char* extension);
