/*
 * Forwards host steps to one optional observer; unset, tracing does nothing.
 */
#include "plugin/host/host_trace.h"

namespace {
HostTraceObserver observer = nullptr;
}

void SetHostTraceObserver(HostTraceObserver newObserver) { observer = newObserver; }

void TraceHostStep(const char* step) {
    if (observer) observer(step);
}
