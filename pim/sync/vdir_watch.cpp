/*
 * Keeps the store and the vdir folders in step until `stopFd` becomes readable. It syncs once,
 * then waits in poll() on `stopFd` and on an inotify descriptor, with a timeout taken from a
 * Burst. Visible file events and moves in the store's change counters both add to the same burst.
 * A sync runs once the burst has been quiet for `timing.quiet`, or has lasted `timing.maxDelay`.
 * After each sync the folders are watched again and the counters are re-read, so store changes
 * made by the sync itself do not start a new burst.
 */
#include "pim/vdir_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "pim/sync/vdir_scan.h"
#include "pim/store/ical_side.h"

namespace pim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kWatchedEvents =
    IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF;

class Inotify {
public:
    Inotify() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~Inotify() {
        if (fd_ >= 0) close(fd_);
    }
    Inotify(const Inotify&) = delete;
    Inotify& operator=(const Inotify&) = delete;
    int fd() const { return fd_; }

    // Watches the named folders and every collection in them (again after
    // a sync, so new collection folders join; a watch added twice is one).
    void WatchAll(const std::vector<std::string>& folders) {
        for (const auto& folder : folders) {
            // A failed watch is ignored: a missing folder is simply not watched until a later
            // WatchAll call succeeds.
            inotify_add_watch(fd_, folder.c_str(), kWatchedEvents);
            std::vector<Collection> collections;
            std::string ignored;
            // A folder that is not a vdir keeps its own watch from above but gets no collection
            // watches.
            if (!FindCollections(folder, &collections, &ignored)) continue;
            for (const auto& c : collections) inotify_add_watch(fd_, c.path.c_str(), kWatchedEvents);
        }
    }

    // True when a queued event concerns a visible file or folder.
    bool DrainRelevant() {
        bool relevant = false;
        // The buffer is aligned so that event headers can be read in place.
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            ssize_t n = read(fd_, buffer, sizeof buffer);
            // The descriptor is non-blocking, so the read fails once the queue is empty, which
            // ends the drain; an error also ends it.
            if (n <= 0) break;
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                // An event without a name concerns the watched folder itself and counts as
                // relevant. Names that begin with a dot, such as the new-items setting file, do
                // not count.
                bool hidden = event->len > 0 && event->name[0] == '.';
                if (!hidden) relevant = true;
                // Each record is a fixed header followed by `len` bytes of name.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return relevant;
    }

private:
    int fd_;
};

// A burst of changes: when it began and when it was last added to.
class Burst {
public:
    void Add(Clock::time_point now) {
        // `first_` is set only when a burst begins, so `maxDelay` is measured from the first
        // change even while changes keep arriving.
        if (!pending_) first_ = now;
        pending_ = true;
        last_ = now;
    }
    bool Due(Clock::time_point now, const WatchTiming& timing) const {
        // With quiet at 300 ms and maxDelay at 2 s, changes arriving every 100 ms never go quiet,
        // yet a sync still runs 2 s after the first of them.
        return pending_ && (now - last_ >= timing.quiet || now - first_ >= timing.maxDelay);
    }
    std::chrono::milliseconds Wait(Clock::time_point now, const WatchTiming& timing) const {
        if (!pending_) return timing.storePoll;
        Clock::duration untilQuiet = Clock::duration(timing.quiet) - (now - last_);
        Clock::duration untilMax = Clock::duration(timing.maxDelay) - (now - first_);
        // The wait is the soonest of the time until quiet, the time until maxDelay, and the store
        // poll. For example, with quiet at 300 ms, the last change 120 ms ago, maxDelay at 2000 ms
        // and the first change 1900 ms ago, the results are 180, 100 and storePoll, so the wait is
        // 100 ms.
        Clock::duration wait = std::min({untilQuiet, untilMax, Clock::duration(timing.storePoll)});
        // The wait is rounded up so that poll cannot wake just short of due and spin. It is
        // clamped at zero once a deadline has passed.
        return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(wait));
    }
    void Clear() { pending_ = false; }

private:
    bool pending_ = false;
    Clock::time_point first_{};
    Clock::time_point last_{};
};

void SyncOnce(PimStore& store, const std::vector<std::string>& folders, const SyncReport& report) {
    SyncSummary summary;
    std::vector<ImportDiagnostic> errors;
    bool ran = SyncFolders(store, folders, &summary, &errors);
    // The report receives `ran` as false both when a folder failed to scan and when the run itself
    // failed.
    if (report) report(ran, summary, errors);
}

}  // namespace

namespace ical {

bool WatchAndSync(PimStore& store, const std::vector<std::string>& folders, int stopFd, const SyncReport& report,
                  std::string* error, const WatchTiming& timing) {
    Inotify inotify;
    if (inotify.fd() < 0) {
        *error = std::string("cannot watch the folders: ") + std::strerror(errno);
        return false;
    }
    inotify.WatchAll(folders);
    SyncOnce(store, folders, report);
    // These counters are the baseline; only a later change to them counts as a change made through
    // the store.
    auto counters = store.ReadChangeCounters();
    Burst burst;
    for (;;) {
        pollfd fds[2] = {{stopFd, POLLIN, 0}, {inotify.fd(), POLLIN, 0}};
        int ready = poll(fds, 2, static_cast<int>(burst.Wait(Clock::now(), timing).count()));
        // An interrupted poll leaves every revents at zero and goes on to the due check.
        if (ready < 0 && errno != EINTR) {
            *error = std::string("waiting for changes: ") + std::strerror(errno);
            return false;
        }
        // Any event on `stopFd`, including an error or a hang-up, ends the watch with success.
        if (fds[0].revents != 0) return true;
        auto now = Clock::now();
        if ((fds[1].revents & POLLIN) && inotify.DrainRelevant()) burst.Add(now);
        // A failed counter read gives no value and is ignored rather than treated as a change.
        if (auto latest = store.ReadChangeCounters(); latest && latest != counters) {
            counters = latest;
            burst.Add(now);
        }
        if (!burst.Due(now, timing)) continue;
        burst.Clear();
        SyncOnce(store, folders, report);
        // Watching again after the sync lets collection folders created since the last call join
        // in.
        inotify.WatchAll(folders);
        counters = store.ReadChangeCounters();
    }
}

}  // namespace ical
}  // namespace pim
