// How many loads and index rebuilds are asked for and not yet finished, so a
// host can wait exactly for the item's background work instead of sleeping.
//
// Each wake of a loader thread takes a ticket from a rising count of requests.
// A thread that wakes covers every request made before it woke, so a job
// records the highest ticket it covers. A load is done once it is about to
// post its reply: a host that then finds nothing in flight and no queue work
// may, in the instant before the post, go on one step early (it runs the
// reply at its next settle), but can never wait for a reply already run. A
// rebuild is done once it has asked for the load that follows it, so the
// count never passes through zero between the two. A job that ends without a
// reply (overtaken, or unable to start) leaves its tickets to the job after.
#pragma once

#include <cstdint>

#include "platform/types.h"

enum class LoaderJob { Load, IndexRebuild };
using JobTicket = std::uint64_t;

// Sets `wake` (a loader's wake event; nothing when null) and counts the
// request. Every wake of the loader goes through here.
void WakeLoaderJob(LoaderJob job, HANDLE wake);

// The loader thread, once the job before has ended: every request made so far
// is covered by the job it starts next.
void NoteJobStarting(LoaderJob job);
// The ticket of the job started last; stable while that job runs (the next one
// starts only after it ended).
JobTicket RunningJobTicket(LoaderJob job);
// A job's requests are done: a load about to post its reply, a rebuild that
// asked for its load, a load that could not start.
void NoteJobEnded(LoaderJob job, JobTicket ticket);
// Forgets every outstanding request (the loader starts or stops).
void ClearWorkInFlight();

// Loads plus rebuilds in flight: 0, 1 or 2. Any thread.
DWORD WorkInFlight();
