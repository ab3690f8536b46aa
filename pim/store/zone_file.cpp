/*
 * Reads a compiled zone file by name from the system's zone folder. IsSafeZoneName screens every
 * name before ReadZoneFile builds a path from it. The file is opened non-blocking and checked with
 * fstat on that same descriptor to be a regular file of at most 1 MiB. It is then read whole into
 * a buffer of its stated size.
 */
#include "pim/store/zone_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "pim/store/file_descriptor.h"

namespace pim {
namespace {

// Real zone files are a few KiB; anything far larger is not one.
constexpr off_t kMaxZoneFileBytes = 1 << 20;
constexpr size_t kMaxZoneNameBytes = 255;

bool IsNameByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
           c == '+' || c == '-' || c == '.';
}

std::string ZoneFolder() {
    const char* folder = std::getenv("TZDIR");
    // An empty TZDIR counts as unset.
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

// Loops until the buffer is full and retries on EINTR. An error, or an end of file before the
// buffer fills, gives false.
bool ReadAll(int fd, std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool IsSafeZoneName(std::string_view name) {
    if (name.empty() || name.size() > kMaxZoneNameBytes) return false;
    for (char c : name)
        if (!IsNameByte(c)) return false;
    // Walks the slash-separated components; a leading, trailing or doubled slash makes an empty
    // component and is refused. Example: "a//b" fails and "Etc/GMT+5" passes.
    for (size_t start = 0;;) {
        size_t end = name.find('/', start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> ReadZoneFile(const std::string& name) {
    if (!IsSafeZoneName(name)) return std::nullopt;
    // Non-blocking, so a FIFO planted in the folder cannot stall the open.
    FileDescriptor file(open((ZoneFolder() + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxZoneFileBytes)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    if (!ReadAll(file.get(), bytes)) return std::nullopt;
    return bytes;
}

}  // namespace pim
