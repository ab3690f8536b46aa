// Device files as kernel objects holding a host file descriptor.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "kernel/kernel_object.h"
#include "platform/files.h"
#include "platform/kernel.h"

namespace daybrite {
namespace {

// Owns the descriptor: it is closed when the last shared_ptr goes, after CloseHandle and any call
// still holding the object; copying is deleted so it cannot be closed twice. access_ is the mask
// given to CreateFileW and is checked on each read and write.
class FileObject final : public KernelObject {
public:
    FileObject(int fd, DWORD access) : fd_(fd), access_(access) {}
    ~FileObject() override { ::close(fd_); }
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int fd() const { return fd_; }
    bool CanRead() const { return (access_ & GENERIC_READ) != 0; }
    bool CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }

private:
    int fd_;
    DWORD access_;
};

int OpenFlags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC;
    const bool read = access & GENERIC_READ;
    const bool write = access & GENERIC_WRITE;
    // Both rights give O_RDWR, write alone O_WRONLY, anything else, zero access included,
    // O_RDONLY.
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS: return flags | O_CREAT;
    // Other dispositions open without O_CREAT, so a missing file fails with ENOENT.
    default: return flags;
    }
}

LONG ErrorOf(int hostError) {
    switch (hostError) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_FILE_EXISTS;
    // Any other errno is reported as access denied.
    default: return ERROR_ACCESS_DENIED;
    }
}

HANDLE FailFile(LONG error) {
    SetLastError(static_cast<DWORD>(error));
    return INVALID_HANDLE_VALUE;
}

BOOL FailIo(LONG error, DWORD* done) {
    // The count is zeroed on failure so a caller reading *done sees nothing transferred.
    if (done) *done = 0;
    SetLastError(static_cast<DWORD>(error));
    return FALSE;
}

bool ParentExists(const char* hostPath) {
    std::string parent(hostPath);
    const size_t slash = parent.rfind('/');
    // A path with no slash has no parent to check and counts as missing.
    if (slash == std::string::npos) return false;
    parent.resize(slash);
    return ::access(parent.c_str(), F_OK) == 0;
}

}  // namespace
}  // namespace daybrite

using namespace daybrite;

HANDLE CreateFileW(LPCWSTR devicePath, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD,
                   HANDLE) {
    // Dispositions outside CREATE_NEW..OPEN_ALWAYS are rejected before the filesystem is touched.
    if (disposition < CREATE_NEW || disposition > OPEN_ALWAYS) return FailFile(ERROR_INVALID_PARAMETER);
    char hostPath[PATH_MAX];
    if (!devicePath || !DevicePathToHostPath(devicePath, hostPath, sizeof hostPath)) {
        return FailFile(ERROR_PATH_NOT_FOUND);
    }
    // Checking the parent first tells a missing directory (ERROR_PATH_NOT_FOUND) apart from a
    // missing file, which open reports as ENOENT and ErrorOf as ERROR_FILE_NOT_FOUND.
    if (!ParentExists(hostPath)) return FailFile(ERROR_PATH_NOT_FOUND);
    // The 0644 mode applies only when O_CREAT actually creates the file.
    const int fd = ::open(hostPath, OpenFlags(access, disposition), 0644);
    if (fd < 0) return FailFile(ErrorOf(errno));
    HANDLE handle = InsertKernelObject(std::make_shared<FileObject>(fd, access));
    // If the table is full the FileObject is dropped here, closing fd, and the error set by
    // InsertKernelObject stays.
    return handle ? handle : INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* done, void*) {
    std::shared_ptr<FileObject> object = ResolveKernelObject<FileObject>(file);
    // A handle opened without GENERIC_READ fails exactly like a stale one.
    if (!object || !object->CanRead()) return FailIo(ERROR_INVALID_HANDLE, done);
    if (!buffer && size) return FailIo(ERROR_INVALID_PARAMETER, done);
    DWORD total = 0;
    // read may return less than asked, so it loops; EINTR retries, and end of file stops early but
    // still succeeds: asking for 100 bytes with 40 left gives *done = 40 and TRUE.
    while (total < size) {
        const ssize_t got = ::read(object->fd(), static_cast<char*>(buffer) + total, size - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FailIo(ERROR_ACCESS_DENIED, done);
        if (got == 0) break;
        total += static_cast<DWORD>(got);
    }
    if (done) *done = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* done, void*) {
    std::shared_ptr<FileObject> object = ResolveKernelObject<FileObject>(file);
    if (!object || !object->CanWrite()) return FailIo(ERROR_INVALID_HANDLE, done);
    if (!buffer && size) return FailIo(ERROR_INVALID_PARAMETER, done);
    DWORD total = 0;
    while (total < size) {
        const ssize_t put = ::write(object->fd(), static_cast<const char*>(buffer) + total, size - total);
        if (put < 0 && errno == EINTR) continue;
        // A write that fails or writes nothing ends the loop; the partial count is still stored.
        if (put <= 0) break;
        total += static_cast<DWORD>(put);
    }
    if (done) *done = total;
    if (total == size) return TRUE;
    SetLastError(static_cast<DWORD>(ERROR_CANTWRITE));  // disk full: the count says how far it got
    return FALSE;
}

BOOL DeleteFileW(LPCWSTR devicePath) {
    char hostPath[PATH_MAX];
    if (!devicePath || !DevicePathToHostPath(devicePath, hostPath, sizeof hostPath)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (::unlink(hostPath) != 0) {
        // ErrorOf maps errno, e.g. ENOENT to ERROR_FILE_NOT_FOUND.
        SetLastError(static_cast<DWORD>(ErrorOf(errno)));
        return FALSE;
    }
    return TRUE;
}
