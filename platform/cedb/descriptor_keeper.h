// Closing the last descriptor of an inotify instance waits until the kernel
// has retired its watches: a grace period that, while other processes' watches
// retire too, runs to tens of milliseconds. Stopping the change watcher (on
// the window thread, or at exit) must not stall on it, so a keeper process
// holds a second descriptor of the instance for as long as we hold ours. When
// we let go, the keeper sees its lifeline close, exits, and the wait falls on
// it instead.
#pragma once

#include <sys/types.h>

namespace daybrite::cedb {

class DescriptorKeeper {
public:
    DescriptorKeeper() = default;
    DescriptorKeeper(const DescriptorKeeper&) = delete;
    DescriptorKeeper& operator=(const DescriptorKeeper&) = delete;
    ~DescriptorKeeper() { Release(); }

    // Starts a keeper holding `fd`; false when none could be started (closing
    // `fd` then waits as it would have).
    bool Keep(int fd);
    // Lets the keeper go; it exits once it notices, and is reaped later.
    void Release();

private:
    pid_t pid_ = -1;
    int lifeline_ = -1;  // the write end; the keeper reads the other until it closes
};

}  // namespace daybrite::cedb
