// Points where the loader's threads meet. A test sets a hook to hold one
// thread at such a point while another goes on, forcing an interleaving
// without sleeping; outside tests no hook is set and a point costs one
// atomic load. The hook runs on the thread that reached the point.
#pragma once

enum class LoaderPoint {
    LoadStarted,       // a load begins, before it takes StoreLock
    LoadLoopChecked,   // the load loop has read whether a load runs (and asked it to give up)
    LoadFinishing,     // a load has done its work and is about to say it has ended
    IndexJobStarting,  // the index loop has read whether a rebuild runs, and starts one next
    IndexItemScanned,  // a rebuild has read one contact
    StopRequested,     // StopLoaderThreads has asked every thread and job to stop
};

using LoaderHook = void (*)(LoaderPoint point);

// Null removes the hook.
void SetLoaderHook(LoaderHook hook);
void ReachLoaderPoint(LoaderPoint point);
