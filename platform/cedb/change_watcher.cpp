// The watcher thread behind database change notifications.
#include "cedb/change_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include "cedb/close_elsewhere.h"
#include "platform/device_store.h"
#include "platform/window.h"

namespace daybrite::cedb {
namespace {

constexpr int kSettleMs = 100;
constexpr std::uint32_t kEventMask = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_DELETE;

bool IsStoreFile(const char* name) {
    std::string file(name);
    std::string base = pim::PimStore::kFileName;
    return file == base || file == base + "-wal" || file == base + "-journal";
}

struct Subscription {
    SubscriptionRequest request;
    std::int64_t lastCounter = 0;
};

struct WatchedRoot {
    int wd = -1;
    // The process's own connection to the store when it has one, else one of
    // the watcher's, opened once the store file exists.
    std::shared_ptr<pim::PimStore> reader;
    bool replaced = false;  // the file was replaced: the shared connection may read the old one
    bool dirty = false;     // events seen since the last settled read
};

struct Post {
    HWND window;
    HANDLE handle;
    DWORD dwParam;
    CEOID database;
};

class Watcher {
public:
    std::uint64_t Subscribe(const SubscriptionRequest& request);
    void Unsubscribe(std::uint64_t id);
    void Shutdown();
    // Reads every watched store now, not only those with events.
    void DeliverCommitted() { Deliver(Reading::AllRoots); }

private:
    enum class Reading { EventsSeen, EventsSettled, AllRoots };

    bool Start();
    void Stop();
    void Run();
    void DrainEvents();
    void Deliver(Reading reading);
    std::optional<pim::ChangeCounters> ReadCounters(const std::string& root, WatchedRoot& watched);

    std::mutex lifecycle_;  // Start/Stop; never taken by the thread
    bool running_ = false;
    bool shutDown_ = false;
    int inotifyFd_ = -1;
    int stopFd_ = -1;
    std::thread thread_;

    std::mutex delivering_;  // held by Deliver from its reading to its last post
    std::mutex mutex_;       // everything below
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Subscription> subscriptions_;
    std::map<std::string, WatchedRoot> roots_;
    std::map<int, std::string> rootOfWatch_;
};

Watcher& TheWatcher() {
    // Never destroyed: database handles may be closed by other areas' static
    // destructors after ours would have run. The thread is stopped at exit.
    static Watcher* watcher = [] {
        std::atexit([] { TheWatcher().Shutdown(); });
        return new Watcher();
    }();
    return *watcher;
}

bool Watcher::Start() {
    inotifyFd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (inotifyFd_ < 0 || stopFd_ < 0) {
        Stop();
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    running_ = true;
    return true;
}

void Watcher::Stop() {
    if (thread_.joinable()) {
        std::uint64_t one = 1;
        ssize_t written = write(stopFd_, &one, sizeof one);
        (void)written;  // the eventfd cannot be full: one write per stop
        thread_.join();
    }
    if (inotifyFd_ >= 0) CloseElsewhere(inotifyFd_);
    if (stopFd_ >= 0) close(stopFd_);
    inotifyFd_ = stopFd_ = -1;
    running_ = false;
    std::lock_guard lock(mutex_);
    roots_.clear();
    rootOfWatch_.clear();
}

std::uint64_t Watcher::Subscribe(const SubscriptionRequest& request) {
    std::lock_guard life(lifecycle_);
    if (shutDown_ || (!running_ && !Start())) return 0;
    std::uint64_t id = 0;
    bool none;
    {
        std::lock_guard lock(mutex_);
        auto [it, added] = roots_.try_emplace(request.deviceRoot);
        if (added) {
            it->second.wd = inotify_add_watch(inotifyFd_, request.deviceRoot.c_str(), kEventMask);
            if (it->second.wd < 0)
                roots_.erase(it);
            else
                rootOfWatch_[it->second.wd] = request.deviceRoot;
        }
        auto watched = roots_.find(request.deviceRoot);
        if (watched != roots_.end()) {
            auto counters = ReadCounters(request.deviceRoot, watched->second);
            id = nextId_++;
            subscriptions_[id] = {request, counters ? CounterOf(*counters, request.database.which) : 0};
        }
        none = subscriptions_.empty();
    }
    if (none) Stop();
    return id;
}

void Watcher::Unsubscribe(std::uint64_t id) {
    std::lock_guard life(lifecycle_);
    bool none;
    {
        std::lock_guard lock(mutex_);
        auto it = subscriptions_.find(id);
        if (it == subscriptions_.end()) return;
        std::string root = it->second.request.deviceRoot;
        subscriptions_.erase(it);
        bool rootUsed = false;
        for (const auto& [_, s] : subscriptions_) rootUsed = rootUsed || s.request.deviceRoot == root;
        auto watched = roots_.find(root);
        if (!rootUsed && watched != roots_.end()) {
            inotify_rm_watch(inotifyFd_, watched->second.wd);
            rootOfWatch_.erase(watched->second.wd);
            roots_.erase(watched);
        }
        none = subscriptions_.empty();
    }
    if (none && running_) Stop();
}

void Watcher::Shutdown() {
    std::lock_guard life(lifecycle_);
    shutDown_ = true;
    if (running_) Stop();
}

std::optional<pim::ChangeCounters> Watcher::ReadCounters(const std::string& root, WatchedRoot& watched) {
    if (!watched.reader) {
        std::string path = root + "/" + pim::PimStore::kFileName;
        struct stat info {};
        // A store that does not exist yet has every counter at zero; opening
        // it here would create it.
        if (stat(path.c_str(), &info) != 0) return pim::ChangeCounters{};
        if (!watched.replaced) watched.reader = pim::PimStore::SharedIfOpen(path);
        if (!watched.reader) watched.reader = pim::PimStore::Open(path);
        if (!watched.reader) return std::nullopt;
    }
    return watched.reader->ReadChangeCounters();
}

void Watcher::Run() {
    bool settlePending = false;
    for (;;) {
        pollfd fds[2] = {{inotifyFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        int ready = poll(fds, 2, settlePending ? kSettleMs : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        if (ready == 0) {
            Deliver(Reading::EventsSettled);
            settlePending = false;
        } else if (fds[0].revents & POLLIN) {
            DrainEvents();
            Deliver(Reading::EventsSeen);
            settlePending = true;
        }
    }
}

void Watcher::DrainEvents() {
    alignas(inotify_event) char buffer[4096];
    std::lock_guard lock(mutex_);
    for (;;) {
        ssize_t length = read(inotifyFd_, buffer, sizeof buffer);
        if (length <= 0) return;
        for (ssize_t offset = 0; offset < length;) {
            auto* event = reinterpret_cast<inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            auto root = rootOfWatch_.find(event->wd);
            if (root == rootOfWatch_.end() || event->len == 0 || !IsStoreFile(event->name)) continue;
            WatchedRoot& watched = roots_[root->second];
            watched.dirty = true;
            // A store file replaced under us needs a fresh connection.
            if ((event->mask & (IN_DELETE | IN_CREATE | IN_MOVED_TO)) && std::strcmp(event->name, pim::PimStore::kFileName) == 0) {
                watched.reader.reset();
                watched.replaced = true;
            }
        }
    }
}

void Watcher::Deliver(Reading reading) {
    // One delivery at a time, read to post: a host asking for every change
    // must not return while the thread has read a change and not yet posted it.
    std::lock_guard delivering(delivering_);
    std::vector<Post> posts;
    {
        std::lock_guard lock(mutex_);
        for (auto& [root, watched] : roots_) {
            if (!watched.dirty && reading != Reading::AllRoots) continue;
            if (reading == Reading::EventsSettled) watched.dirty = false;
            auto counters = ReadCounters(root, watched);
            if (!counters) continue;
            for (auto& [_, s] : subscriptions_) {
                if (s.request.deviceRoot != root) continue;
                std::int64_t now = CounterOf(*counters, s.request.database.which);
                if (now == s.lastCounter) continue;
                s.lastCounter = now;
                posts.push_back({s.request.window, s.request.databaseHandle, s.request.dwParam, s.request.database.oid});
            }
        }
    }
    // Posting outside `mutex_`: the window manager never waits on us.
    for (const Post& post : posts) {
        CENOTIFICATION* notification = NewNotification(post.dwParam, post.database);
        if (notification == nullptr) continue;
        if (!PostMessageW(post.window, WM_DBNOTIFICATION, reinterpret_cast<WPARAM>(post.handle),
                          reinterpret_cast<LPARAM>(notification)))
            FreeNotification(notification);
    }
}

struct NotificationRegistry {
    std::mutex mutex;
    std::unordered_set<CENOTIFICATION*> live;
};

NotificationRegistry& Registry() {
    // Never destroyed, so notifications still queued at exit stay reachable.
    static auto* registry = new NotificationRegistry();
    return *registry;
}

}  // namespace

std::uint64_t Subscribe(const SubscriptionRequest& request) { return TheWatcher().Subscribe(request); }

void Unsubscribe(std::uint64_t id) { TheWatcher().Unsubscribe(id); }

CENOTIFICATION* NewNotification(DWORD dwParam, CEOID database) {
    auto* notification = new (std::nothrow) CENOTIFICATION{sizeof(CENOTIFICATION), dwParam, DB_CEOID_CHANGED, 0, database};
    if (notification == nullptr) return nullptr;
    NotificationRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.live.insert(notification);
    return notification;
}

bool FreeNotification(CENOTIFICATION* notification) {
    NotificationRegistry& registry = Registry();
    {
        std::lock_guard lock(registry.mutex);
        if (registry.live.erase(notification) == 0) return false;
    }
    delete notification;
    return true;
}

}  // namespace daybrite::cedb

void DeliverStoreChanges() { daybrite::cedb::TheWatcher().DeliverCommitted(); }
