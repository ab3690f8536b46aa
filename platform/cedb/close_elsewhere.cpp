#include "cedb/close_elsewhere.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <vector>

extern char** environ;

namespace daybrite::cedb {
namespace {

// cat reading a pipe until its writer closes is all the child needs to be:
// it holds what it inherited until we have closed our copy.
constexpr const char* kHolderProgram = "/bin/cat";
constexpr int kHeldDescriptor = 3;

// Children not yet seen to exit; reaped without waiting.
std::mutex childrenMutex;
std::vector<pid_t> children;

void ReapExited() {
    std::lock_guard lock(childrenMutex);
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void StartHolder(int fd, int lifeline) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves the copies without close-on-exec: only these reach cat.
    posix_spawn_file_actions_adddup2(&actions, lifeline, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fd, kHeldDescriptor);
    char name[] = "cat";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    int failed = posix_spawn(&pid, kHolderProgram, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return;
    std::lock_guard lock(childrenMutex);
    children.push_back(pid);
}

}  // namespace

void CloseElsewhere(int fd) {
    ReapExited();
    int lifeline[2];
    if (pipe2(lifeline, O_CLOEXEC) != 0) {
        close(fd);
        return;
    }
    // Without a holder, the close below is simply the last one.
    StartHolder(fd, lifeline[0]);
    close(lifeline[0]);
    // Ours first; only then may the holder see its lifeline end and let go.
    close(fd);
    close(lifeline[1]);
}

}  // namespace daybrite::cedb
