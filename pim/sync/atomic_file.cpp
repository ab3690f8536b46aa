/*
 * Writes, removes and reads whole files with POSIX calls. A write goes to a temporary file in the
 * target's folder, created by mkostemps. It is fully written, given mode 0644, fsynced and renamed
 * over the target, and then the folder is fsynced so the new entry lasts. A removal likewise
 * fsyncs the folder. Failures are reported as text built from errno.
 */
#include "pim/sync/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pim/store/file_descriptor.h"

namespace pim {
namespace {

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent; "." then names the working folder to open and flush.
    return folder.empty() ? "." : folder;
}

bool SyncFolder(const std::string& folder) {
    FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && fsync(fd.get()) == 0;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        // Interrupted writes are retried; a write of zero bytes counts as failure so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& text) {
    std::filesystem::path target(path);
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX.tmp")).string();
    // The 4 is the length of the ".tmp" suffix after the six X characters that mkostemps replaces.
    FileDescriptor fd(mkostemps(temp.data(), 4, O_CLOEXEC));
    if (fd.get() < 0) return SystemError("cannot create a file in " + FolderOf(path));
    // mkostemps creates the file readable only by its owner, hence the fchmod. The fsync puts the
    // data on disk before the rename makes it visible under the target name.
    bool written = WriteAll(fd.get(), text) && fchmod(fd.get(), 0644) == 0 && fsync(fd.get()) == 0;
    if (!written || !fd.Close()) {
        // The message is built before unlink so errno still holds the failing call's reason.
        std::string why = SystemError("cannot write " + temp);
        unlink(temp.c_str());
        return why;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = SystemError("cannot rename " + temp + " to " + path);
        unlink(temp.c_str());
        return why;
    }
    // Reached only after the rename has replaced the target.
    if (!SyncFolder(FolderOf(path))) return SystemError("cannot flush the folder " + FolderOf(path));
    return std::nullopt;
}

std::optional<std::string> RemoveFileDurably(const std::string& path) {
    // ENOENT counts as removed, and the folder is still flushed.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return SystemError("cannot remove " + path);
    if (!SyncFolder(FolderOf(path))) return SystemError("cannot flush the folder " + FolderOf(path));
    return std::nullopt;
}

FileText ReadWholeFile(const std::string& path) {
    FileText result;
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // A missing file is told apart from other open failures; both carry the strerror text.
        result.outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
        result.error = std::strerror(errno);
        return result;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // outcome still holds its default Failed here, so a read error returns Failed with the
        // reason.
        if (n < 0) {
            result.error = std::strerror(errno);
            return result;
        }
        if (n == 0) break;
        result.text.append(buffer, static_cast<size_t>(n));
    }
    result.outcome = ReadOutcome::Read;
    return result;
}

}  // namespace pim
