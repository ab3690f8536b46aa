// A device with a PIM store and a window to receive database notifications,
// on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "pim/pim_store.h"
#include "platform/cedb.h"
#include "support/temp_device.h"

// One WM_DBNOTIFICATION as it was taken from the queue.
struct Received {
    WPARAM wParam;
    CENOTIFICATION notification;  // a copy; the original is freed
    std::chrono::steady_clock::time_point at;
};

class CedbFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    pim::PimStore& store() { return *store_; }
    HWND window() const { return window_; }

    // Opens a database as the plug-in does; with a tag, subscribes the window.
    HANDLE Open(const char16_t* name, DWORD flags = 0);
    HANDLE Subscribe(const char16_t* name, DWORD tag);

    // Takes the window's notifications (freeing each) until `until` returns
    // true for what has arrived or `limit` passes on the real clock.
    template <class Until>
    std::vector<Received> Collect(std::chrono::milliseconds limit, Until until);
    std::vector<Received> CollectFor(std::chrono::milliseconds span) {
        return Collect(span, [](const std::vector<Received>&) { return false; });
    }

    // Runs the writer program in another process; returns when it has exited.
    void WriteFromAnotherProcess(const char* kind);

private:
    std::vector<Received> TakeWaiting();

    std::unique_ptr<TempDevice> device_;
    std::shared_ptr<pim::PimStore> store_;
    HWND window_ = nullptr;
    std::vector<HANDLE> handles_;
    CENOTIFYREQUEST requests_[8] = {};
    int requestCount_ = 0;
};

template <class Until>
std::vector<Received> CedbFixture::Collect(std::chrono::milliseconds limit, Until until) {
    std::vector<Received> all;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && !until(all)) {
        for (Received& r : TakeWaiting()) all.push_back(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return all;
}
