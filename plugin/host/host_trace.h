// An observation hook on the host's ordered work: the window set-up, both
// teardowns and the wake-ups of the deferred reloads, so that their order and
// timing can be checked without stepping into every subsystem. Null by
// default; the module never sets it.
#pragma once

using HostTraceObserver = void (*)(const char* step);

void SetHostTraceObserver(HostTraceObserver observer);

// Reports `step` (a function or action name) to the observer, if any.
void TraceHostStep(const char* step);
