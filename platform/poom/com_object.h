// Reference counting shared by every object of the model.
//
// Counts are atomic because the plug-in's loader threads and its window
// thread may hold the same object. Each live object is also counted process-
// wide, so tests can see that everything handed out was released.
#pragma once

#include <atomic>

#include "platform/poom.h"

namespace daybrite::poom {

void NoteObjectCreated();
void NoteObjectDestroyed();

// Base of the concrete classes: owns the count, deletes itself at zero.
// Listed first among the bases, so the object starts with it.
class RefCount {
public:
    RefCount() { NoteObjectCreated(); }
    virtual ~RefCount() { NoteObjectDestroyed(); }
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;

    ULONG AddRefImpl() { return ++count_; }
    ULONG ReleaseImpl() {
        ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> count_{1};
};

// Hands out `object` as the interface asked for, with one more reference.
template <class Interface>
HRESULT HandOut(Interface* object, void** out) {
    object->AddRef();
    *out = object;
    return S_OK;
}

}  // namespace daybrite::poom

// Declares IUnknown's counting methods of a class deriving from RefCount.
#define DAYBRITE_POOM_REFCOUNT                               \
    ULONG AddRef() override { return AddRefImpl(); }        \
    ULONG Release() override { return ReleaseImpl(); }
