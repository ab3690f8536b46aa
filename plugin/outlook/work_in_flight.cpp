/*
 * Keeps three rising counters per job kind. A wake raises requested, a starting job copies
 * requested into running as its ticket, and an ending job raises covered to that ticket. A kind is
 * in flight while covered is below requested. E.g. two wakes give requested 2; a job starting then
 * takes ticket 2, and once it ends covered is 2 and the kind counts 0.
 */
#include "plugin/outlook/work_in_flight.h"

#include <atomic>

#include "platform/kernel.h"

namespace {

struct JobTickets {
    std::atomic<JobTicket> requested{0};  // rises before each wake
    std::atomic<JobTicket> running{0};    // what the current job covers
    std::atomic<JobTicket> covered{0};    // every request up to here is done
};

JobTickets loads;
JobTickets rebuilds;

JobTickets& Tickets(LoaderJob job) { return job == LoaderJob::Load ? loads : rebuilds; }

void RaiseTo(std::atomic<JobTicket>& value, JobTicket to) {
    JobTicket seen = value.load();
    // Only ever raises: compare_exchange_weak reloads seen on failure, and a lower ticket arriving
    // late leaves covered as it is.
    while (seen < to && !value.compare_exchange_weak(seen, to)) {
    }
}

bool Outstanding(const JobTickets& tickets) { return tickets.covered.load() < tickets.requested.load(); }

}  // namespace

void WakeLoaderJob(LoaderJob job, HANDLE wake) {
    if (!wake) return;
    // Counted before the wake, so the woken thread's ticket includes it.
    Tickets(job).requested.fetch_add(1);
    SetEvent(wake);
}

void NoteJobStarting(LoaderJob job) {
    JobTickets& tickets = Tickets(job);
    tickets.running.store(tickets.requested.load());
}

JobTicket RunningJobTicket(LoaderJob job) { return Tickets(job).running.load(); }

void NoteJobEnded(LoaderJob job, JobTicket ticket) { RaiseTo(Tickets(job).covered, ticket); }

void ClearWorkInFlight() {
    for (JobTickets* tickets : {&loads, &rebuilds}) {
        JobTicket requested = tickets->requested.load();
        tickets->running.store(requested);
        tickets->covered.store(requested);
    }
}

DWORD WorkInFlight() { return (Outstanding(loads) ? 1 : 0) + (Outstanding(rebuilds) ? 1 : 0); }
