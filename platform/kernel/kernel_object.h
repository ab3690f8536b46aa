// Kernel objects: everything a HANDLE can name (threads, events, semaphores,
// and objects of other areas such as property-database handles).
//
// Another area puts its object in the table with InsertKernelObject and gets
// it back with ResolveKernelObject<T>; CloseHandle removes the entry, and the
// object is destroyed when the last shared_ptr to it goes (possibly after a
// wait or call that resolved it has finished). Stale handles resolve to null.
#pragma once

#include <memory>

#include "platform/types.h"

namespace daybrite {

class WaitableObject;

class KernelObject {
public:
    virtual ~KernelObject();
    // Non-null for objects WaitForSingleObject accepts.
    virtual WaitableObject* AsWaitable() { return nullptr; }
};

// Returns NULL (ERROR_TOO_MANY_OPEN_FILES set) when the table is full.
HANDLE InsertKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> ResolveKernelHandle(HANDLE handle);
// Removes the entry; null when the handle was stale.
std::shared_ptr<KernelObject> RemoveKernelHandle(HANDLE handle);

// Null when the handle is stale or names an object of another kind.
template <class T>
std::shared_ptr<T> ResolveKernelObject(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(ResolveKernelHandle(handle));
}

}  // namespace daybrite
