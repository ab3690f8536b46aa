// Update regions, WM_PAINT coalescing, erasing, and what showing, hiding and
// resizing invalidate.
#include "platform/gdi.h"
#include "platform/screen.h"
#include "window/window_fixture.h"

namespace {

// This fixture records the update rectangle that each WM_PAINT sees.
class Painting : public WindowTest {
protected:
    // The update rect each WM_PAINT found, in order.
    std::vector<std::pair<HWND, RECT>> RecordPaints() {
        // The handler reads the rectangle before default processing validates it. RunUntilIdle
        // then dispatches every pending paint, and the collected list is returned.
        paints_.clear();
        SetHandler([this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_PAINT) {
                RECT update{};
                GetUpdateRect(window, &update, FALSE);
                paints_.emplace_back(window, update);
            }
            return std::nullopt;
        });
        RunUntilIdle();
        return paints_;
    }
    std::vector<std::pair<HWND, RECT>> paints_;
};

// Three invalidations produce a single WM_PAINT covering their bounding box: left 10 and top 5
// from the first two rectangles, and right and bottom cut from 300 to 100 by the third.
TEST_F(Painting, InvalidationsCoalesceIntoOnePaintOfTheirUnion) {
    HWND window = Make(WS_VISIBLE, RECT{0, 0, 100, 100});
    RunUntilIdle();
    RECT first{10, 10, 20, 20};
    InvalidateRect(window, &first, FALSE);
    RECT second{50, 5, 60, 15};
    InvalidateRect(window, &second, FALSE);
    RECT outside{90, 90, 300, 300};
    InvalidateRect(window, &outside, FALSE);
    auto paints = RecordPaints();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].second, (RECT{10, 5, 100, 100})) << "clipped to the client area";
    RECT update;
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "validated by default processing";
}

// GetUpdateRect reports the bounding box of what remains invalid. Validating a full band shrinks
// the box; a hole inside the region leaves the box unchanged.
TEST_F(Painting, ValidatingABandShrinksTheUpdateRect) {
    HWND window = Make(WS_VISIBLE, RECT{0, 0, 100, 100});
    RunUntilIdle();
    struct Row {
        const char* what;
        RECT validate;
        RECT left;
    };
    const Row rows[] = {
        {"top band", {0, 0, 100, 20}, {0, 20, 100, 50}},
        {"right band", {60, 0, 100, 100}, {0, 0, 60, 50}},
        {"a hole: still covered", {10, 10, 20, 20}, {0, 0, 100, 50}},
        {"everything", {0, 0, 100, 100}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts with the top half (0,0)-(100,50) invalid and ends by validating
        // everything, so rows cannot affect each other.
        RECT invalid{0, 0, 100, 50};
        InvalidateRect(window, &invalid, FALSE);
        ValidateRect(window, &row.validate);
        RECT update;
        GetUpdateRect(window, &update, FALSE);
        EXPECT_EQ(update, row.left);
        ValidateRect(window, nullptr);
    }
}

// WM_ERASEBKGND follows only an invalidation made with bErase TRUE. It is sent once, by the first
// GetUpdateRect asking to erase; the second call finds nothing left to erase.
TEST_F(Painting, EraseIsSentOnlyWhenAskedAndOnlyOnce) {
    HWND window = Make(WS_VISIBLE, RECT{0, 0, 50, 50});
    RunUntilIdle();
    ClearLog();
    InvalidateRect(window, nullptr, FALSE);
    RECT update;
    GetUpdateRect(window, &update, TRUE);
    EXPECT_TRUE(Logged({WM_ERASEBKGND}).empty());
    InvalidateRect(window, nullptr, TRUE);
    GetUpdateRect(window, &update, TRUE);
    GetUpdateRect(window, &update, TRUE);
    auto erases = Logged({WM_ERASEBKGND});
    ASSERT_EQ(erases.size(), 1u);
    EXPECT_NE(erases[0].wParam, 0u) << "with a DC";
}

// While whiteOut is set, the handler paints white through GetDC. After that, default processing
// paints, erasing only the invalid part with the class's black brush.
TEST_F(Painting, DefaultPaintErasesOnlyTheUpdateAreaWithTheClassBrush) {
    ASSERT_TRUE(CreateScreen(40, 40));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WindowTest::Procedure;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = u"WindowTestBlack";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    bool whiteOut = true;
    SetHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT || !whiteOut) return std::nullopt;
        HDC dc = GetDC(window);
        RECT all{0, 0, 40, 40};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(window, dc);
        return 0;  // left valid by the guard: the handler did not touch the region
    });
    HWND window = CreateWindowExW(0, u"WindowTestBlack", u"", WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr, nullptr,
                                  nullptr);
    // The first paint turns the whole 40 x 40 window white.
    RunUntilIdle();
    EXPECT_EQ(GetScreenPixel(5, 5), RGB(255, 255, 255));
    whiteOut = false;
    RECT part{10, 10, 20, 20};
    InvalidateRect(window, &part, TRUE);
    RunUntilIdle();
    EXPECT_EQ(GetScreenPixel(15, 15), RGB(0, 0, 0));
    EXPECT_EQ(GetScreenPixel(5, 5), RGB(255, 255, 255)) << "outside the update area";
    // (20, 20) is just outside part, because a RECT's right and bottom edges are exclusive.
    EXPECT_EQ(GetScreenPixel(20, 20), RGB(255, 255, 255));
    DestroyWindow(window);
    UnregisterClassW(u"WindowTestBlack", nullptr);
    // Puts back a 240 x 320 screen.
    CreateScreen(240, 320);
}

// The parent's invalid band, y 50 to 70, also crosses the child at y 60 to 70. Without
// WS_CLIPCHILDREN the child paints that share after the parent, in its own coordinates
// (0,0)-(80,10).
TEST_F(Painting, ChildrenArePaintedAfterTheirParentUnlessClipped) {
    for (DWORD clip : {0u, WS_CLIPCHILDREN}) {
        SCOPED_TRACE(clip ? "WS_CLIPCHILDREN" : "no clipping");
        HWND parent = Make(WS_VISIBLE | clip, RECT{0, 0, 100, 100});
        HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{10, 60, 90, 90}, parent);
        RunUntilIdle();
        RECT lower{0, 50, 100, 70};
        InvalidateRect(parent, &lower, FALSE);
        auto paints = RecordPaints();
        std::vector<std::pair<HWND, RECT>> expected{{parent, lower}};
        if (!clip) expected.push_back({child, RECT{0, 0, 80, 10}});
        EXPECT_EQ(paints, expected);
        DestroyWindow(parent);
    }
}

// A hidden child collects no paint, and showing it paints its whole 20 x 20 client area. Hiding it
// again makes the parent repaint the area the child covered.
TEST_F(Painting, HiddenWindowsCollectNothingAndShowingPaints) {
    HWND parent = Make(WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND child = Make(WS_CHILD, RECT{10, 10, 30, 30}, parent);
    RunUntilIdle();
    InvalidateRect(child, nullptr, TRUE);
    EXPECT_TRUE(RecordPaints().empty());
    ShowWindow(child, SW_SHOW);
    EXPECT_EQ(RecordPaints(), (std::vector<std::pair<HWND, RECT>>{{child, RECT{0, 0, 20, 20}}}));
    // Hiding the child drops this pending invalidation.
    InvalidateRect(child, nullptr, FALSE);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(RecordPaints(), (std::vector<std::pair<HWND, RECT>>{{parent, RECT{10, 10, 30, 30}}}))
        << "the parent repaints what the child covered; the hidden child not at all";
}

// After a move from 100 x 50, the child's update rect depends on its class. The redraw class
// invalidates the whole new size; the plain class invalidates only the area it gained, and nothing
// when it shrinks.
TEST_F(Painting, ResizingInvalidatesByTheClassStyles) {
    struct Row {
        const char* what;
        const WCHAR* className;
        SIZE to;
        RECT expected;
    };
    const Row rows[] = {
        {"redraw class, wider: all", kRedrawClass, {120, 50}, {0, 0, 120, 50}},
        {"redraw class, taller: all", kRedrawClass, {100, 80}, {0, 0, 100, 80}},
        {"plain class, wider: the new strip", kPlainClass, {120, 50}, {100, 0, 120, 50}},
        {"plain class, narrower: nothing of its own", kPlainClass, {80, 50}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HWND parent = Make(WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 200, 200});
        HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 50}, parent, row.className);
        RunUntilIdle();
        MoveWindow(child, 0, 0, row.to.cx, row.to.cy, TRUE);
        RECT update;
        GetUpdateRect(child, &update, FALSE);
        EXPECT_EQ(update, row.expected);
        DestroyWindow(parent);
    }
}

// UpdateWindow sends WM_PAINT at once. If the handler never validates, the window still gets only
// one paint for each invalidation.
TEST_F(Painting, UpdateWindowPaintsAtOnceAndACarelessHandlerCannotSpin) {
    HWND window = Make(WS_VISIBLE, RECT{0, 0, 50, 50});
    RunUntilIdle();
    int paints = 0;
    SetHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT) return std::nullopt;
        ++paints;
        return 0;  // never validates
    });
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(paints, 1);
    // The paint sent by UpdateWindow leaves no paint queued, even though the region was never
    // validated. A new invalidation is needed for another paint.
    EXPECT_EQ(RunUntilIdle().dispatched, 0u) << "nothing left for the queue";
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_EQ(RunUntilIdle().dispatched, 1u);
    EXPECT_EQ(paints, 2);
}

}  // namespace
