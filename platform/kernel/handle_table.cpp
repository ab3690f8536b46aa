// The one table of kernel-object handles, and CloseHandle over it.
#include <cstdint>

#include "kernel/handle_table.h"
#include "kernel/kernel_object.h"
#include "kernel/live_counts.h"
#include "platform/kernel.h"

namespace daybrite {

KernelObject::~KernelObject() = default;

namespace {
HandleTable<KernelObject>& Table() {
    // Never deleted, so no destructor runs at exit.
    static auto* table = new HandleTable<KernelObject>;  // outlives detached threads at exit
    return *table;
}
}  // namespace

HANDLE InsertKernelObject(std::shared_ptr<KernelObject> object) {
    std::uintptr_t value = Table().Insert(std::move(object));
    // Insert returns 0 only when every slot is in use; that becomes a null HANDLE.
    if (value == 0) SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> ResolveKernelHandle(HANDLE handle) {
    return Table().Resolve(reinterpret_cast<std::uintptr_t>(handle));
}

std::shared_ptr<KernelObject> RemoveKernelHandle(HANDLE handle) {
    return Table().Remove(reinterpret_cast<std::uintptr_t>(handle));
}

std::size_t LiveKernelHandleCount() { return Table().LiveCount(); }

}  // namespace daybrite

BOOL CloseHandle(HANDLE handle) {
    // Stale, already-closed and made-up handles fail. The removed pointer is released at the end
    // of this statement, outside the table lock, so the object is destroyed here unless a call
    // still holds it.
    if (!daybrite::RemoveKernelHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
