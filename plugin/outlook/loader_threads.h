// The loader: two long-lived threads that read Pocket Outlook off the window
// thread.
//
// The load thread waits on LoadWakeEvent. Each wake-up runs the current
// LoadRequest on a fresh thread (RunLoad), one load at a time (the named
// semaphore "BIKcv56"); a wake-up while a load runs makes that load give up
// at its next check and waits for it first. A load holds StoreLock for its
// whole run and, when it was not overtaken, posts the request's reply
// message; an overtaken load empties the stores it was filling and posts
// nothing.
//
// The index thread waits on IndexWakeEvent and rebuilds the BirthdayIndex on
// a fresh thread; a rebuild ends by setting LoadWakeEvent, so the agenda
// follows the new index.
//
// A job's busy flag and its done event change together: a loop that finds
// no job busy knows its done signal was given (and clears it), so a stale
// signal never lets a later overtake return while a job still runs.
//
// StopLoaderThreads tells both threads and any running load or rebuild to
// stop (every pause and wait of theirs ends at that request), waits until
// all of them have ended, then closes the events. The
// events exist only between Start and Stop (null outside); the two locks
// exist for the whole life of the process.
#pragma once

#include "platform/kernel.h"
#include "plugin/outlook/loader_control.h"

inline constexpr WCHAR LoaderSemaphoreName[] = u"BIKcv56";
constexpr DWORD LoaderSemaphoreTimeoutMs = 15000;

// loaderDelayMs: the pause after each item read (trdelay); the index scan
// pauses half of it.
void StartLoaderThreads(DWORD loaderDelayMs);
void StopLoaderThreads();

// Auto-reset events: the window sets the wake events; every load and rebuild
// sets its done event when it ends.
HANDLE LoadWakeEvent();
HANDLE IndexWakeEvent();
HANDLE LoadDoneEvent();
HANDLE IndexDoneEvent();


// One load of the current request, on the calling thread (the load thread
// runs it on a worker of its own; tests may call it directly).
void RunLoad();
