// vCard files (2.1, 3.0 and 4.0; quoted-printable, base64 and charsets)
// through the public import.
#include <cstddef>
#include <cstdint>

#include "fuzz/import_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunImport(data, size, ".vcf");
    return 0;
}
