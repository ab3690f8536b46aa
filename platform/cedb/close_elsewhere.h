// Closing the last descriptor of an inotify instance waits until the kernel
// has retired its watches: a grace period that, while other processes' watches
// retire too, runs to tens of milliseconds. Stopping the change watcher (on
// the window thread, or at exit) must not stall on it.
#pragma once

namespace daybrite::cedb {

// Closes `fd` here while a short-lived child process holds a copy, so that
// the last close, and any wait it brings, is the child's. Closes it here
// alone when no child can be started.
void CloseElsewhere(int fd);

}  // namespace daybrite::cedb
