/*
 * Every window of the two test classes runs Procedure, which appends each message to a
 * process-wide log and then offers it to the current handler. When there is no handler or it
 * returns nothing, DefWindowProcW answers. One mutex guards both the log and the handler, because
 * tests deliver messages from several threads. SetUp registers the classes and resets the log and
 * handler; TearDown clears the handler, destroys the windows Make created, drains the queue and
 * checks that no window is left before unregistering.
 */
#include "window/window_fixture.h"

#include <algorithm>

namespace {

std::mutex logMutex;
std::vector<LoggedMessage> messageLog;
MessageHandler handler;

}  // namespace

// The handler is copied under the lock and called after it is released. A handler that sends
// messages, which re-enters Procedure, or calls SetHandler therefore does not block on logMutex.
LRESULT WindowTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageHandler current;
    {
        std::lock_guard lock(logMutex);
        messageLog.push_back(LoggedMessage{window, message, wParam, lParam});
        current = handler;
    }
    if (current) {
        if (std::optional<LRESULT> result = current(window, message, wParam, lParam)) return *result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WindowTest::SetUp() {
    for (auto [name, style] : {std::pair{kPlainClass, 0u}, std::pair{kRedrawClass, CS_HREDRAW | CS_VREDRAW}}) {
        WNDCLASSW windowClass{};
        windowClass.style = style;
        windowClass.lpfnWndProc = &WindowTest::Procedure;
        windowClass.cbWndExtra = 16;
        windowClass.lpszClassName = name;
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }
    ClearLog();
    SetHandler(nullptr);
    // Drains whatever is queued before the test starts.
    RunUntilIdle();
}

void WindowTest::TearDown() {
    // The handler is cleared first, so a test's lambda is not called for the messages that
    // destroying its windows produces.
    SetHandler(nullptr);
    for (HWND window : made_)
        if (IsWindow(window)) DestroyWindow(window);
    RunUntilIdle();
    ReleaseCapture();
    EXPECT_EQ(GetWindowCount(), 0u) << "a window outlived its test";
    EXPECT_TRUE(UnregisterClassW(kPlainClass, nullptr));
    EXPECT_TRUE(UnregisterClassW(kRedrawClass, nullptr));
}

// The RECT becomes position and size: {0, 0, 10, 10} gives a 10 × 10 window at 0, 0.
HWND WindowTest::Make(DWORD style, RECT rect, HWND parent, const WCHAR* className, HMENU menu) {
    HWND window = CreateWindowExW(0, className, u"test", style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, menu, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    made_.push_back(window);
    return window;
}

std::vector<LoggedMessage> WindowTest::Logged(std::initializer_list<UINT> keep) {
    std::lock_guard lock(logMutex);
    std::vector<LoggedMessage> kept;
    for (const LoggedMessage& entry : messageLog)
        if (std::find(keep.begin(), keep.end(), entry.message) != keep.end()) kept.push_back(entry);
    return kept;
}

// Filters by message through Logged, then keeps only the entries for the given window.
std::vector<UINT> WindowTest::LoggedFor(HWND window, std::initializer_list<UINT> keep) {
    std::vector<UINT> messages;
    for (const LoggedMessage& entry : Logged(keep))
        if (entry.window == window) messages.push_back(entry.message);
    return messages;
}

void WindowTest::ClearLog() {
    std::lock_guard lock(logMutex);
    messageLog.clear();
}

void WindowTest::SetHandler(MessageHandler newHandler) {
    std::lock_guard lock(logMutex);
    handler = std::move(newHandler);
}
