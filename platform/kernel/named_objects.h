// The process's namespace of named events and semaphores. Names are
// case-sensitive; an object lives while some handle names it, so a name can be
// created afresh once every handle to it is closed.
#pragma once

#include <functional>
#include <memory>

#include "kernel/waitable.h"
#include "platform/types.h"

namespace daybrite {

struct NamedOpen {
    std::shared_ptr<WaitableObject> object;  // null when the name holds another kind
    bool existed = false;
};

// Returns the object already named `name` when `isSameKind` accepts it, or
// one made by `make` and recorded under the name.
NamedOpen OpenOrCreateNamed(LPCWSTR name, const std::function<bool(WaitableObject&)>& isSameKind,
                            const std::function<std::shared_ptr<WaitableObject>()>& make);

// Inserts the object into the handle table and applies the last-error rules
// shared by CreateEventW and CreateSemaphoreW.
HANDLE HandleForCreate(const NamedOpen& opened);

}  // namespace daybrite
