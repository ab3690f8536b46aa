// Pen input: routing to the window under the pen or to the capture, client
// coordinates, clipping to the screen, disabled windows.
#include "window/window_fixture.h"

namespace {

// This fixture has a full-screen host with two child items stacked inside it. SetUp clears the log
// so each test sees only its own pen messages.
class PenInput : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The Today screen: a host window with an item inside it, and a
        // second item below.
        host_ = Make(WS_VISIBLE, RECT{0, 0, 240, 320});
        item_ = Make(WS_CHILD | WS_VISIBLE, RECT{0, 20, 240, 120}, host_);
        other_ = Make(WS_CHILD | WS_VISIBLE, RECT{0, 120, 240, 200}, host_);
        RunUntilIdle();
        ClearLog();
    }
    struct Pen {
        HWND window;
        UINT message;
        WPARAM keys;
        int x, y;  // as the window procedure reads them: unsigned 16-bit halves
        bool operator==(const Pen&) const = default;
    };
    friend void PrintTo(const Pen& pen, std::ostream* out) {
        *out << pen.window << " " << pen.message << " keys " << pen.keys << " (" << pen.x << ", " << pen.y << ")";
    }
    // Turns the logged button and move messages into Pen records, splitting lParam into its low
    // and high 16-bit words as a window procedure would.
    static std::vector<Pen> PenLog() {
        std::vector<Pen> pens;
        for (const LoggedMessage& entry : Logged({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}))
            pens.push_back(Pen{entry.window, entry.message, entry.wParam, LOWORD(entry.lParam), HIWORD(entry.lParam)});
        return pens;
    }
    HWND host_ = nullptr;
    HWND item_ = nullptr;
    HWND other_ = nullptr;
};

// Without capture each event goes to the window under it, in that window's coordinates. (30, 50)
// in item_ at top 20 becomes (30, 30), and (30, 150) in other_ at top 120 also becomes (30, 30).
// At (30, 250) only the host is hit.
TEST_F(PenInput, WithoutCaptureEachEventGoesToTheWindowUnderIt) {
    InjectPenDown(30, 50);
    InjectPenMove(30, 150);
    InjectPenUp(30, 250);
    RunUntilIdle();
    EXPECT_EQ(PenLog(), (std::vector<Pen>{{item_, WM_LBUTTONDOWN, MK_LBUTTON, 30, 30},
                                          {other_, WM_MOUSEMOVE, MK_LBUTTON, 30, 30},
                                          {host_, WM_LBUTTONUP, 0, 30, 250}}));
}

// The handler takes capture on button down and releases it on button up. Events queued after the
// down still go to item_, in item_'s coordinates.
TEST_F(PenInput, ACaptureTakenAtPenDownGetsTheEventsQueuedBehindIt) {
    SetHandler([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN) SetCapture(window);
        if (message == WM_LBUTTONUP) ReleaseCapture();
        return std::nullopt;
    });
    InjectPenDown(30, 50);
    InjectPenMove(30, 150);    // over the other item
    InjectPenMove(-40, 9999);  // off the screen: clipped to (0, 319)
    InjectPenUp(5, 10);        // above the item
    InjectPenDown(30, 150);    // capture released: back to routing by position
    RunUntilIdle();
    // For example, y 150 minus item_'s top of 20 gives 130, and the clipped point (0, 319) gives
    // (0, 299). y 10 minus 20 is -10, which reads as 0xFFFF - 9 in the high word.
    EXPECT_EQ(PenLog(), (std::vector<Pen>{{item_, WM_LBUTTONDOWN, MK_LBUTTON, 30, 30},
                                          {item_, WM_MOUSEMOVE, MK_LBUTTON, 30, 130},
                                          {item_, WM_MOUSEMOVE, MK_LBUTTON, 0, 299},
                                          {item_, WM_LBUTTONUP, 0, 5, 0xFFFF - 9},
                                          {other_, WM_LBUTTONDOWN, MK_LBUTTON, 30, 30}}))
        << "above the item the y coordinate wraps as a 16-bit value";
    auto changes = Logged({WM_CAPTURECHANGED});
    ASSERT_EQ(changes.size(), 1u) << "released after the first up";
    EXPECT_EQ(changes[0].window, item_);
    // An lParam of 0 means the capture was released with no new window taking it.
    EXPECT_EQ(changes[0].lParam, 0);
}

// SetCapture returns the previous holder. The window losing capture receives WM_CAPTURECHANGED
// with the new holder in lParam.
TEST_F(PenInput, CaptureMovesBetweenWindows) {
    EXPECT_EQ(SetCapture(item_), nullptr);
    EXPECT_EQ(SetCapture(other_), item_);
    auto changes = Logged({WM_CAPTURECHANGED});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].window, item_);
    EXPECT_EQ(changes[0].lParam, reinterpret_cast<LPARAM>(other_));
    EXPECT_EQ(GetCapture(), other_);
    DestroyWindow(other_);
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window lets go of the capture";
}

// InjectPenDown returns false when no enabled, visible window is under the point. The pen still
// counts as down until InjectPenUp, and nothing is logged.
TEST_F(PenInput, DisabledWindowsAndEmptyScreenAreasTakeNothing) {
    EnableWindow(host_, FALSE);
    EXPECT_FALSE(InjectPenDown(30, 50)) << "a disabled host disables its items for the pen";
    EnableWindow(host_, TRUE);
    ShowWindow(host_, SW_HIDE);
    EXPECT_FALSE(InjectPenDown(30, 50)) << "nothing on screen there";
    EXPECT_TRUE(IsPenDown());
    InjectPenUp(30, 50);
    EXPECT_FALSE(IsPenDown());
    RunUntilIdle();
    EXPECT_TRUE(PenLog().empty());
}

}  // namespace
