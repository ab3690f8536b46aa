// Window DCs: where they draw on the screen and how they are clipped.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A 100 x 80 screen with a visible top-level window at (10, 10), 40 x 30,
// whose child at (30, 20) is 30 x 20 and so hangs over its parent's edge.
class WindowDcTest : public ::testing::Test {
protected:
    // Each test gets a fresh 100 x 80 screen; the function-local static registers the window class
    // once per process, and its atom is still checked in every test.
    void SetUp() override {
        ASSERT_TRUE(CreateScreen(100, 80));
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.lpszClassName = u"GdiTestWindow";
            return RegisterClassW(&wc);
        }();
        ASSERT_NE(atom, 0);
        // The tests' expected rectangles take the popup's client area as (10, 10)-(50, 40) on
        // screen and place the child relative to it, with its client at (40, 30)-(70, 50).
        top_ = CreateWindowExW(0, u"GdiTestWindow", u"top", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, nullptr, nullptr,
                               nullptr, nullptr);
        child_ = CreateWindowExW(0, u"GdiTestWindow", u"child", WS_CHILD | WS_VISIBLE, 30, 20, 30, 20, top_, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(top_, nullptr);
        ASSERT_NE(child_, nullptr);
    }
    void TearDown() override { DestroyWindow(top_); }

    static void FillClient(HDC dc, HWND window, COLORREF color) {
        RECT client{};
        // Widening the rectangle 50 pixels left and down means only the DC's clipping can keep red
        // off the rest of the screen.
        GetClientRect(window, &client);
        client.left -= 50;  // far past the client area on purpose
        client.bottom += 50;
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    static int CountOnScreen(COLORREF color, RECT* bounds) {
        const PixelImage screen = ReadScreen();
        int count = 0;
        *bounds = RECT{1000, 1000, -1, -1};
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                if (screen.At(x, y) != color) continue;
                ++count;
                // Bounds start inverted so the first match sets every edge; right and bottom are
                // exclusive, so a lone pixel at (40, 30) gives (40, 30)-(41, 31).
                bounds->left = std::min<LONG>(bounds->left, x);
                bounds->top = std::min<LONG>(bounds->top, y);
                bounds->right = std::max<LONG>(bounds->right, x + 1);
                bounds->bottom = std::max<LONG>(bounds->bottom, y + 1);
            }
        }
        return count;
    }

    HWND top_ = nullptr;
    HWND child_ = nullptr;
};

TEST_F(WindowDcTest, ChildDcDrawsAtItsScreenPlaceClippedToItsParent) {
    HDC dc = GetDC(child_);
    ASSERT_NE(dc, nullptr);
    FillClient(dc, child_, kRed);
    ReleaseDC(child_, dc);
    RECT bounds{};
    // Child client on screen: (40, 30)-(70, 50); parent client: (10, 10)-(50, 40).
    EXPECT_EQ(CountOnScreen(kRed, &bounds), 10 * 10);
    // Only the 10 x 10 overlap of the child's client with the parent's client survives: left and
    // top come from the child, right and bottom from the parent.
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 30);
    EXPECT_EQ(bounds.right, 50);
    EXPECT_EQ(bounds.bottom, 40);
}

TEST_F(WindowDcTest, WindowDcReadsTheScreenInClientCoordinates) {
    HDC screen = GetDC(nullptr);
    // Screen (41, 31) is child client (1, 1), because the child's client starts at screen (40,
    // 30).
    SetPixel(screen, 41, 31, kRed);
    ReleaseDC(nullptr, screen);
    HDC dc = GetDC(child_);
    EXPECT_EQ(GetPixel(dc, 1, 1), kRed);
    EXPECT_EQ(GetPixel(dc, 15, 15), CLR_INVALID);  // clipped away by the parent
    EXPECT_EQ(ReleaseDC(top_, dc), 0);             // not this window's DC
    EXPECT_EQ(ReleaseDC(child_, dc), 1);
}

TEST_F(WindowDcTest, HiddenAndDestroyedWindowsDrawNothing) {
    ShowWindow(top_, SW_HIDE);
    HDC dc = GetDC(child_);  // a child of a hidden window is hidden too
    ASSERT_NE(dc, nullptr);
    // The DC is handed out even though the parent is hidden, but drawing through it must leave no
    // red.
    FillClient(dc, child_, kRed);
    ReleaseDC(child_, dc);
    RECT bounds{};
    EXPECT_EQ(CountOnScreen(kRed, &bounds), 0);

    DestroyWindow(child_);
    // Clearing the error first shows that GetDC itself sets ERROR_INVALID_WINDOW_HANDLE.
    SetLastError(0);
    EXPECT_EQ(GetDC(child_), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowDcTest, BeginPaintPaintsOnlyTheUpdateRectAndValidatesIt) {
    UpdateWindow(top_);  // settle what creation invalidated
    // Validating with no rectangle clears the whole update region, so only the dirty rectangle
    // below remains to paint.
    ValidateRect(top_, nullptr);
    const RECT dirty{5, 6, 9, 8};
    ASSERT_TRUE(InvalidateRect(top_, &dirty, FALSE));
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(top_, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_EQ(paint.rcPaint.left, 5);
    EXPECT_EQ(paint.rcPaint.bottom, 8);
    RECT still{};
    // BeginPaint has already validated the region, so no update rectangle is left while painting.
    EXPECT_FALSE(GetUpdateRect(top_, &still, FALSE));
    FillClient(dc, top_, kRed);
    EXPECT_TRUE(EndPaint(top_, &paint));
    EXPECT_EQ(GetObjectType(dc), 0u);  // EndPaint released the DC
    RECT bounds{};
    // Client (5, 6)-(9, 8) lies at screen (15, 16)-(19, 18) since the client starts at (10, 10): 4
    // x 2 = 8 red pixels despite the widened fill.
    EXPECT_EQ(CountOnScreen(kRed, &bounds), 4 * 2);
    EXPECT_EQ(bounds.left, 15);
    EXPECT_EQ(bounds.top, 16);
}

}  // namespace
