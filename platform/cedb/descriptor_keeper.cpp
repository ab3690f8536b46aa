#include "cedb/descriptor_keeper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <vector>

extern char** environ;

namespace daybrite::cedb {
namespace {

// cat reading an empty pipe is all a keeper needs to be: it holds whatever it
// inherited and ends when the pipe's writer does.
constexpr const char* kKeeperProgram = "/bin/cat";
constexpr int kKeptDescriptor = 3;

// Keepers let go but not yet seen to exit; reaped without waiting.
std::mutex retiredMutex;
std::vector<pid_t> retired;

void ReapRetired() {
    std::lock_guard lock(retiredMutex);
    std::erase_if(retired, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool DescriptorKeeper::Keep(int fd) {
    Release();
    int lifeline[2];
    if (pipe2(lifeline, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves the copies without close-on-exec: only these two reach cat.
    posix_spawn_file_actions_adddup2(&actions, lifeline[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fd, kKeptDescriptor);
    char name[] = "cat";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    int failed = posix_spawn(&pid, kKeeperProgram, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(lifeline[0]);
    if (failed) {
        close(lifeline[1]);
        return false;
    }
    pid_ = pid;
    lifeline_ = lifeline[1];
    return true;
}

void DescriptorKeeper::Release() {
    ReapRetired();
    if (pid_ < 0) return;
    close(lifeline_);
    {
        std::lock_guard lock(retiredMutex);
        retired.push_back(pid_);
    }
    pid_ = -1;
    lifeline_ = -1;
}

}  // namespace daybrite::cedb
