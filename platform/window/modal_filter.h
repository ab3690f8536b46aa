// Keys inside modal loops. A modal loop (a dialog, a property sheet, a common
// dialog's box) puts a filter in place for its lifetime; whoever pumps the
// thread's queue meanwhile, the loop itself or the host running it until
// idle, offers every key message to the innermost filter before translating
// and dispatching it, so Tab, Enter and Escape reach the dialog manager
// whichever loop takes them. Filters nest with the loops. Thread-local.
#pragma once

#include "platform/window.h"

namespace wm {

// True when the filter took the message (handled or dispatched it itself).
using ModalFilter = bool (*)(MSG& message, void* context);

class ModalFilterScope {
public:
    ModalFilterScope(ModalFilter filter, void* context);
    ~ModalFilterScope();
    ModalFilterScope(const ModalFilterScope&) = delete;
    ModalFilterScope& operator=(const ModalFilterScope&) = delete;
};

// What every pump does with a message it took: a key goes to the innermost
// filter first; what it leaves is translated and dispatched.
void RunMessage(MSG& message);

}  // namespace wm
