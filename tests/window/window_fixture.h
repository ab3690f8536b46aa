// A window test fixture: two registered classes whose procedure logs every
// message and can be given a handler, windows made and destroyed per test, and
// a check that no window outlives its test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/window.h"
#include "platform/window_host.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline void PrintTo(const POINT& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Returns a result to answer the message itself, or nothing to fall through
// to DefWindowProcW.
using MessageHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline constexpr const WCHAR* kPlainClass = u"WindowTestPlain";    // no class styles, no brush
inline constexpr const WCHAR* kRedrawClass = u"WindowTestRedraw";  // CS_HREDRAW | CS_VREDRAW

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of the test classes, destroyed at the end of the test.
    HWND Make(DWORD style, RECT rect, HWND parent = nullptr, const WCHAR* className = kPlainClass,
              HMENU menu = nullptr);

    // The logged messages, in order, keeping only those listed.
    static std::vector<LoggedMessage> Logged(std::initializer_list<UINT> keep);
    static std::vector<UINT> LoggedFor(HWND window, std::initializer_list<UINT> keep);
    static void ClearLog();
    static void SetHandler(MessageHandler handler);

    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::vector<HWND> made_;
};
