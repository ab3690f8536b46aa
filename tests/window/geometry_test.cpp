// Client areas, coordinates, moving and sizing, hit testing, z-order and the
// foreground window.
#include "window/window_fixture.h"

namespace {

using WindowGeometry = WindowTest;

// Each window is 100 x 80 at (10, 20). A vertical bar takes 13 from the width (87), and a
// horizontal bar takes 13 from the height (67). A border takes 1 per side, giving 98 x 78 with the
// origin at (11, 21). With a caption the client top is 47 - 20 = 27 below the window top (1 border
// plus 26), so the height is 80 - 27 - 1 = 52 and the width is 98 - 13 = 85.
TEST_F(WindowGeometry, ClientAreaLeavesOutFrameAndScrollBars) {
    struct Row {
        const char* what;
        DWORD style;
        RECT client;
        POINT origin;  // client origin on the screen for a window at (10, 20)
    };
    const Row rows[] = {
        {"no frame", 0, {0, 0, 100, 80}, {10, 20}},
        {"vertical scroll bar: 13 narrower", WS_VSCROLL, {0, 0, 87, 80}, {10, 20}},
        {"horizontal scroll bar: 13 lower", WS_HSCROLL, {0, 0, 100, 67}, {10, 20}},
        {"border: 1 on each side", WS_BORDER, {0, 0, 98, 78}, {11, 21}},
        {"caption and scroll bar", WS_CAPTION | WS_VSCROLL, {0, 0, 85, 52}, {11, 47}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HWND window = Make(row.style, RECT{10, 20, 110, 100});
        RECT client;
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client, row.client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        EXPECT_EQ(origin, row.origin);
        DestroyWindow(window);
    }
    // The 13 used in the rows above is this system metric.
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 13);
}

// Setting WS_VSCROLL through GWL_STYLE narrows the client area at once, from 240 to 227.
// SWP_FRAMECHANGED then sends exactly one WM_SIZE, with width 227 in the low word and height 100
// in the high word.
TEST_F(WindowGeometry, ScrollBarStyleTakesEffectAtOnceAndFrameChangeReportsTheSize) {
    HWND window = Make(WS_VISIBLE, RECT{0, 0, 240, 100});
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | WS_VSCROLL);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 227);
    ClearLog();
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    auto sizes = Logged({WM_SIZE});
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), 227);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 100);
}

// The bordered parent's client origin is (11, 21), so the child at (5, 6) starts at screen (16,
// 27) and its 40 x 40 rectangle ends at (56, 67). MapWindowPoints adds (5, 6), which turns (1, 2)
// into (6, 8).
TEST_F(WindowGeometry, PointsMapThroughNestedWindows) {
    HWND parent = Make(WS_VISIBLE | WS_BORDER, RECT{10, 20, 110, 120});
    HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{5, 6, 45, 46}, parent);
    POINT point{0, 0};
    ClientToScreen(child, &point);
    EXPECT_EQ(point, (POINT{16, 27}));
    ScreenToClient(parent, &point);
    EXPECT_EQ(point, (POINT{5, 6}));
    RECT onScreen;
    GetWindowRect(child, &onScreen);
    EXPECT_EQ(onScreen, (RECT{16, 27, 56, 67}));
    POINT mapped[2] = {{0, 0}, {1, 2}};
    MapWindowPoints(child, parent, mapped, 2);
    EXPECT_EQ(mapped[1], (POINT{6, 8}));
}

// A move sends WM_SIZE only when the size changes and WM_MOVE only when the position changes, with
// WM_SIZE first when both do. Moving to the same place sends nothing. The parent sits at (0, 0)
// with no frame, so the child's screen rectangle equals its requested one.
TEST_F(WindowGeometry, MovingAndSizingReportOnlyWhatChanged) {
    HWND parent = Make(WS_VISIBLE, RECT{0, 0, 240, 320});
    HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 240, 100}, parent);
    struct Row {
        const char* what;
        RECT to;
        std::vector<UINT> expected;
    };
    const Row rows[] = {
        {"taller", {0, 0, 240, 150}, {WM_SIZE}},
        {"moved down", {0, 30, 240, 180}, {WM_MOVE}},
        {"same again", {0, 30, 240, 180}, {}},
        {"both", {5, 0, 105, 50}, {WM_SIZE, WM_MOVE}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearLog();
        MoveWindow(child, row.to.left, row.to.top, row.to.right - row.to.left, row.to.bottom - row.to.top, TRUE);
        EXPECT_EQ(LoggedFor(child, {WM_SIZE, WM_MOVE}), row.expected);
        RECT rect;
        GetWindowRect(child, &rect);
        EXPECT_EQ(rect, row.to);
    }
    // The log was last cleared before the "both" row, so only that row's WM_SIZE remains, carrying
    // the 100 x 50 client size.
    auto sizes = Logged({WM_SIZE});
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(100, 50));
}

// The window created later lies above the earlier one. The hidden window covers everything yet is
// never found. The overhanging child sits at screen (190, 190) to (250, 250), but `top`'s client
// area ends at 200, so (210, 210) falls through to `bottom`.
TEST_F(WindowGeometry, WindowFromPointFindsTheTopmostVisibleWindow) {
    HWND bottom = Make(WS_VISIBLE, RECT{0, 0, 240, 320});
    HWND top = Make(WS_VISIBLE, RECT{100, 100, 200, 200});
    HWND hidden = Make(0, RECT{0, 0, 240, 320});
    HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, bottom);
    HWND disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT{60, 10, 90, 50}, bottom);
    HWND overhanging = Make(WS_CHILD | WS_VISIBLE, RECT{90, 90, 150, 150}, top);
    struct Row {
        const char* what;
        POINT point;
        HWND expected;
    };
    const Row rows[] = {
        {"the later window lies on top", {150, 150}, top},
        {"a child wins over its parent", {20, 20}, child},
        {"a disabled child gives its parent", {70, 20}, bottom},
        {"a child is clipped to its parent's client area", {210, 210}, bottom},
        {"nothing at all", {500, 500}, nullptr},
    };
    (void)hidden;
    (void)overhanging;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(WindowFromPoint(row.point), row.expected);
    }
    // HWND_TOP lifts `bottom` above `top`, so `bottom` now owns (150, 150).
    SetWindowPos(bottom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{150, 150}), bottom) << "restacked";
    EXPECT_FALSE(IsWindowEnabled(disabled));
}

// Each step checks who holds the foreground. A created-visible top-level window takes it; a child
// passed to SetForegroundWindow resolves to its top-level window.
TEST_F(WindowGeometry, ForegroundFollowsShowingAndDestroying) {
    HWND today = Make(WS_VISIBLE, RECT{0, 0, 240, 320});
    EXPECT_EQ(GetForegroundWindow(), today) << "a top-level window created visible comes to the front";
    HWND item = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 240, 100}, today);
    HWND other = Make(0, RECT{0, 0, 240, 320});
    EXPECT_EQ(GetForegroundWindow(), today) << "a hidden window does not";
    SetForegroundWindow(other);
    EXPECT_EQ(GetForegroundWindow(), other);
    SetForegroundWindow(item);
    EXPECT_EQ(GetForegroundWindow(), today) << "a child names its top-level window";
    // A visible popup owned by `today` takes the foreground; destroying it hands the foreground
    // back to its owner.
    HWND dialog = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 320}, today);
    EXPECT_EQ(GetForegroundWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetForegroundWindow(), today) << "the owner comes back";
    // `other` was never shown, so hiding `today` leaves no visible top-level window and the
    // foreground becomes null.
    ShowWindow(today, SW_HIDE);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

}  // namespace
