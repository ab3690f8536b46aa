// Threads on std::thread. Each runs detached and holds its own object, so
// closing the handle of a running thread is safe and the handle of an ended
// thread still answers GetExitCodeThread and waits until it is closed.
#include <atomic>
#include <thread>

#include "kernel/waitable.h"
#include "platform/kernel.h"

namespace daybrite {
namespace {

std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;

class Thread final : public WaitableObject {
public:
    explicit Thread(DWORD id) : id_(id) {}

    bool IsSignaledLocked(std::uint64_t) const override { return finished_; }
    void AcquireLocked(std::uint64_t) override {}

    void Finish(DWORD exitCode) {
        {
            std::lock_guard lock(WaitMutex());
            exitCode_ = exitCode;
            finished_ = true;
        }
        NotifyWaiters();
    }
    DWORD ExitCode() const {
        std::lock_guard lock(WaitMutex());
        return finished_ ? exitCode_ : STILL_ACTIVE;
    }
    DWORD id() const { return id_; }

private:
    const DWORD id_;
    bool finished_ = false;  // guarded by WaitMutex()
    DWORD exitCode_ = 0;
};

}  // namespace
}  // namespace daybrite

using namespace daybrite;

DWORD GetCurrentThreadId() {
    if (currentThreadId == 0) currentThreadId = nextThreadId.fetch_add(1);
    return currentThreadId;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    DWORD* threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<Thread>(nextThreadId.fetch_add(1));
    HANDLE handle = InsertKernelObject(thread);
    if (!handle) return nullptr;
    try {
        std::thread([thread, start, parameter] {
            currentThreadId = thread->id();
            thread->Finish(start(parameter));
        }).detach();
    } catch (const std::system_error&) {
        CloseHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId) *threadId = thread->id();
    return handle;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    std::shared_ptr<Thread> thread = ResolveKernelObject<Thread>(handle);
    if (!thread || !exitCode) {
        SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = thread->ExitCode();
    return TRUE;
}
