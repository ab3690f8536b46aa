/*
 * Reports named teardown steps to one optional observer; when unset, reporting does nothing.
 */
#include "plugin/host/teardown_trace.h"

namespace {
TeardownObserver observer = nullptr;
}

void SetTeardownObserver(TeardownObserver newObserver) { observer = newObserver; }

void NoteTeardownStep(const char* step) {
    if (observer) observer(step);
}
