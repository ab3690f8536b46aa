#include "plugin/outlook/loader_threads.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/window.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/birthday_index.h"
#include "plugin/outlook/load_request.h"
#include "plugin/outlook/loader_hooks.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/outlook/task_query.h"
#include "plugin/outlook/birthday_query.h"
#include "plugin/outlook/appointment_query.h"
#include "plugin/outlook/work_in_flight.h"

namespace {

struct LoaderObjects {
    std::atomic<HANDLE> loadWake{nullptr};
    std::atomic<HANDLE> indexWake{nullptr};
    std::atomic<HANDLE> loadDone{nullptr};
    std::atomic<HANDLE> indexDone{nullptr};
    std::atomic<HANDLE> semaphore{nullptr};
    std::atomic<HANDLE> stop{nullptr};  // manual-reset: set once Stop begins (loader_control.h)
    // A job's busy flag and done event change together under its gate, so
    // a loop never finds a job "not busy" whose done signal is still to come.
    std::mutex loadGate;
    std::mutex indexGate;
    HANDLE loadThread = nullptr;   // window thread only
    HANDLE indexThread = nullptr;  // window thread only
    bool running = false;  // window thread only
};

LoaderObjects loader;

void CloseAndClear(std::atomic<HANDLE>& handle) {
    if (HANDLE h = handle.exchange(nullptr)) CloseHandle(h);
}

// The workers a loop has started. Ended ones are closed as new ones start;
// the loop waits for all of them before it ends, so nothing outlives Stop.
class Workers {
public:
    ~Workers() { JoinAll(); }

    bool Start(LPTHREAD_START_ROUTINE routine) {
        Reap();
        HANDLE thread = CreateThread(nullptr, 0, routine, nullptr, 0, nullptr);
        if (!thread) return false;
        threads_.push_back(thread);
        return true;
    }
    void JoinAll() {
        for (HANDLE thread : threads_) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        threads_.clear();
    }

private:
    void Reap() {
        std::erase_if(threads_, [](HANDLE thread) {
            if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) return false;
            CloseHandle(thread);
            return true;
        });
    }
    std::vector<HANDLE> threads_;
};

DWORD RunLoadWorker(LPVOID) {
    RunLoad();
    return 0;
}

// A rebuild's end: indexBusy cleared and IndexDoneEvent set as one step.
void FinishIndexJob();

DWORD BuildIndexWorker(LPVOID) {
    loaderFlags.indexBusy = true;
    const JobTicket ticket = RunningJobTicket(LoaderJob::IndexRebuild);
    BuildBirthdayIndex();
    FinishIndexJob();
    WakeLoaderJob(LoaderJob::Load, LoadWakeEvent());  // the agenda follows the new index
    NoteJobEnded(LoaderJob::IndexRebuild, ticket);
    return 0;
}

bool Woken(HANDLE event) {
    return WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0 && !loaderFlags.shutdownRequested.load();
}

// Makes a running job give up and waits until it has ended, then marks the
// next job as begun (busy, not aborted, its done signal not yet given).
// False when the loader is shutting down meanwhile.
bool Overtake(std::atomic<bool>& busy, std::atomic<bool>& abort, HANDLE done, std::mutex& gate, LoaderPoint checked) {
    std::unique_lock lock(gate);
    const bool running = busy.load();
    if (running) abort = true;
    lock.unlock();
    ReachLoaderPoint(checked);
    // A job that ended before the check has given its done signal already.
    if (running) WaitForSingleObject(done, INFINITE);
    lock.lock();
    ResetEvent(done);
    if (loaderFlags.shutdownRequested.load()) return false;
    abort = false;
    busy = true;
    return true;
}

// The job side: not busy and done, as one step.
void FinishJob(std::atomic<bool>& busy, HANDLE done, std::mutex& gate) {
    std::lock_guard lock(gate);
    busy = false;
    SetEvent(done);
}

// The semaphore, or false when the loader stops first. A load stuck past the
// time-out does not hold the others up for good.
bool TakeSemaphore() {
    HANDLE both[2] = {loader.semaphore.load(), loader.stop.load()};
    return WaitForMultipleObjects(2, both, FALSE, LoaderSemaphoreTimeoutMs) != WAIT_OBJECT_0 + 1;
}

DWORD LoadThreadMain(LPVOID) {
    Workers workers;
    while (Woken(loader.loadWake.load())) {
        // Marked busy before the worker starts, so a wake-up right after
        // this one already finds a load to overtake.
        if (!Overtake(loaderFlags.loadBusy, loaderFlags.loadAbort, loader.loadDone.load(), loader.loadGate,
                      LoaderPoint::LoadLoopChecked))
            break;
        NoteJobStarting(LoaderJob::Load);
        if (!TakeSemaphore()) {
            FinishJob(loaderFlags.loadBusy, loader.loadDone.load(), loader.loadGate);
            break;
        }
        if (!workers.Start(RunLoadWorker)) {
            ReleaseSemaphore(loader.semaphore.load(), 1, nullptr);
            FinishJob(loaderFlags.loadBusy, loader.loadDone.load(), loader.loadGate);
            NoteJobEnded(LoaderJob::Load, RunningJobTicket(LoaderJob::Load));
        }
    }
    return 0;
}

DWORD IndexThreadMain(LPVOID) {
    Workers workers;
    while (Woken(loader.indexWake.load())) {
        if (!Overtake(loaderFlags.indexBusy, loaderFlags.indexAbort, loader.indexDone.load(), loader.indexGate,
                      LoaderPoint::IndexJobStarting))
            break;
        NoteJobStarting(LoaderJob::IndexRebuild);
        if (!workers.Start(BuildIndexWorker)) {
            FinishIndexJob();
            NoteJobEnded(LoaderJob::IndexRebuild, RunningJobTicket(LoaderJob::IndexRebuild));
        }
    }
    return 0;
}

HANDLE NewEvent() { return CreateEventW(nullptr, FALSE, FALSE, nullptr); }

void JoinThread(HANDLE& thread) {
    if (!thread) return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
}

void PostReply(const LoadRequest& request) {
    PostMessageW(request.replyWindow, request.replyMessage, static_cast<WPARAM>(request.replyWParam),
                 static_cast<LPARAM>(request.replyLParam));
}

}  // namespace

void StartLoaderThreads(DWORD loaderDelayMs) {
    if (loader.running) StopLoaderThreads();
    loaderFlags.shutdownRequested = false;
    loaderFlags.loadBusy = false;
    loaderFlags.loadAbort = false;
    loaderFlags.indexBusy = false;
    loaderFlags.indexAbort = false;
    ClearStores(LoadAll);
    ClearWorkInFlight();
    SetLoaderDelay(loaderDelayMs);
    loader.loadWake = NewEvent();
    loader.indexWake = NewEvent();
    loader.loadDone = NewEvent();
    loader.indexDone = NewEvent();
    // The window made this semaphore on creation; opening it by name gives
    // the loader its own handle to the same object.
    loader.semaphore = CreateSemaphoreW(nullptr, 1, 1, LoaderSemaphoreName);
    loader.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetLoaderStopEvent(loader.stop.load());
    loader.running = true;
    loader.loadThread = CreateThread(nullptr, 0, LoadThreadMain, nullptr, 0, nullptr);
    loader.indexThread = CreateThread(nullptr, 0, IndexThreadMain, nullptr, 0, nullptr);
}

void StopLoaderThreads() {
    if (!loader.running) return;
    loaderFlags.shutdownRequested = true;
    loaderFlags.loadAbort = true;
    loaderFlags.indexAbort = true;
    SetEvent(loader.stop.load());
    ReachLoaderPoint(LoaderPoint::StopRequested);
    SetEvent(loader.loadWake.load());
    SetEvent(loader.indexWake.load());
    // Each thread waits for the load or rebuild it started, so after these
    // joins nothing uses the events any more.
    JoinThread(loader.loadThread);
    JoinThread(loader.indexThread);
    CloseAndClear(loader.loadWake);
    CloseAndClear(loader.indexWake);
    CloseAndClear(loader.loadDone);
    CloseAndClear(loader.indexDone);
    CloseAndClear(loader.semaphore);
    SetLoaderStopEvent(nullptr);
    CloseAndClear(loader.stop);
    loader.running = false;
    loaderFlags.loadBusy = false;
    loaderFlags.indexBusy = false;
    // Nothing is left to abort; a query run later outside the threads must
    // not find a stale request to give up.
    loaderFlags.loadAbort = false;
    loaderFlags.indexAbort = false;
    loaderFlags.shutdownRequested = false;
    ClearWorkInFlight();
    Disconnect(FALSE);
}

HANDLE LoadWakeEvent() { return loader.loadWake.load(); }
HANDLE IndexWakeEvent() { return loader.indexWake.load(); }
HANDLE LoadDoneEvent() { return loader.loadDone.load(); }
HANDLE IndexDoneEvent() { return loader.indexDone.load(); }
namespace {

void FinishIndexJob() { FinishJob(loaderFlags.indexBusy, loader.indexDone.load(), loader.indexGate); }

}  // namespace

void RunLoad() {
    ReachLoaderPoint(LoaderPoint::LoadStarted);
    EnterCriticalSection(StoreLock());
    Connect();
    loaderFlags.loadBusy = true;
    const LoadRequest request = CopyLoadRequest();
    const JobTicket ticket = RunningJobTicket(LoaderJob::Load);
    for (int bit : {LoadAppointments, LoadBirthdays, LoadTasks})
        if (!(request.keepMask & bit)) ClearStores(bit);
    ClearStores(request.loadMask);

    auto stopped = [] { return loaderFlags.loadAbort.load() || loaderFlags.shutdownRequested.load(); };
    if ((request.loadMask & LoadAppointments) && !stopped()) QueryAppointments(request);
    if ((request.loadMask & LoadBirthdays) && !stopped()) QueryBirthdays(request);
    if ((request.loadMask & LoadTasks) && !stopped()) QueryTasks(request);

    const bool overtaken = stopped();
    // Nothing partial is left behind by a load that was overtaken.
    if (overtaken) ClearStores(request.loadMask);
    Disconnect();
    LeaveCriticalSection(StoreLock());
    if (!overtaken) {
        NoteJobEnded(LoaderJob::Load, ticket);
        PostReply(request);
    }
    ReleaseSemaphore(loader.semaphore.load(), 1, nullptr);
    ReachLoaderPoint(LoaderPoint::LoadFinishing);
    FinishJob(loaderFlags.loadBusy, loader.loadDone.load(), loader.loadGate);
}
