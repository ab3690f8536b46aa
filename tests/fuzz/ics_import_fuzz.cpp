// iCalendar files through the public import.
#include <cstddef>
#include <cstdint>

#include "fuzz/import_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunImport(data, size, ".ics");
    return 0;
}
