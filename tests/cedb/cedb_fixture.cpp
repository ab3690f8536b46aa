/*
 * Builds each database test's world: a temporary device, the PIM store opened on it, and a hidden
 * popup window that receives WM_DBNOTIFICATION. Open and Subscribe record each handle they get so
 * TearDown can close it, and each request from Subscribe stays in its own slot of requests_ for
 * the life of the test. TakeWaiting drains the window's queue, copying and freeing each
 * notification. WriteFromAnotherProcess runs the writer program found beside the test binary and
 * waits until it exits.
 */
#include "cedb/cedb_fixture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <thread>

#include "platform/device_store.h"
#include "platform/kernel.h"
#include "platform/window.h"

extern char** environ;

namespace {

constexpr const char16_t* kClass = u"CedbTestWindow";

// Takes the running executable's path from /proc/self/exe and swaps its file name for the
// writer's; if readlink fails, the path is empty and only "cedb_store_writer" remains.
std::string WriterPath() {
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1) + "cedb_store_writer";
}

}  // namespace

void CedbFixture::SetUp() {
    device_ = std::make_unique<TempDevice>();
    store_ = OpenDeviceStore();
    ASSERT_TRUE(store_);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = kClass;
    RegisterClassW(&windowClass);  // already there after the first test
    window_ = CreateWindowExW(0, kClass, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
}

void CedbFixture::TearDown() {
    // Handles are closed and leftover notifications freed before the window they were posted to is
    // destroyed, and the store is released before the device directory it lives in.
    for (HANDLE h : handles_) CloseHandle(h);
    TakeWaiting();
    DestroyWindow(window_);
    store_.reset();
    device_.reset();
}

HANDLE CedbFixture::Open(const char16_t* name, DWORD flags) {
    CEGUID volume;
    CREATE_INVALIDGUID(&volume);
    CEOID oid = 0;
    HANDLE h = CeOpenDatabaseEx(&volume, &oid, name, 0, flags, nullptr);
    if (h != INVALID_HANDLE_VALUE) handles_.push_back(h);
    return h;
}

HANDLE CedbFixture::Subscribe(const char16_t* name, DWORD tag) {
    // requests_ has eight slots, so a test may subscribe at most eight times.
    CENOTIFYREQUEST& request = requests_[requestCount_++];
    request = {20, window_, CEDB_EXNOTIFICATION, nullptr, tag};
    CEGUID volume;
    CREATE_INVALIDGUID(&volume);
    CEOID oid = 0;
    HANDLE h = CeOpenDatabaseEx(&volume, &oid, name, 0, 0, &request);
    if (h != INVALID_HANDLE_VALUE) handles_.push_back(h);
    return h;
}

std::vector<Received> CedbFixture::TakeWaiting() {
    std::vector<Received> taken;
    MSG msg;
    while (PeekMessageW(&msg, window_, WM_DBNOTIFICATION, WM_DBNOTIFICATION, PM_REMOVE)) {
        auto* notification = reinterpret_cast<CENOTIFICATION*>(msg.lParam);
        taken.push_back({msg.wParam, *notification, std::chrono::steady_clock::now()});
        EXPECT_TRUE(CeFreeNotification(&requests_[0], notification));
    }
    return taken;
}

void CedbFixture::WriteFromAnotherProcess(const char* kind) {
    std::string path = WriterPath();
    std::string root = device_->path();
    // The arguments follow the writer's usage: the device root, then the kind of item to add.
    char* argv[] = {path.data(), root.data(), const_cast<char*>(kind), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ), 0) << path;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Fails the test unless the child exited normally with status 0.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kind;
}
