// Overlapping windows: what a window may draw on (its visible region), and
// what a change to the window tree invalidates.
#include <map>

#include "platform/gdi.h"
#include "platform/screen.h"
#include "window/window_fixture.h"

namespace {

// These colours are distinct enough that GetScreenPixel shows which window drew a pixel.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Windows that paint their whole client area in their own colour through
// BeginPaint, on a 100 x 100 screen.
class Overlap : public WindowTest {
protected:
    // The screen is 100 x 100 for these tests. The handler fills far beyond any client area, so
    // clipping alone decides which pixels change. A window with no entry in colors_ paints white.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(CreateScreen(100, 100));
        SetHandler([this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT) return std::nullopt;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            ++paintCount_[window];
            // This rectangle reaches past every client area used here, so BeginPaint's clipping,
            // not the rectangle, limits the fill.
            RECT all{-200, -200, 200, 200};
            HBRUSH brush = CreateSolidBrush(colors_.count(window) ? colors_[window] : RGB(255, 255, 255));
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            return 0;
        });
    }
    // Puts back a 240 x 320 screen once the test ends.
    void TearDown() override {
        WindowTest::TearDown();
        CreateScreen(240, 320);
    }
    // Calls Make and records a colour, so the WM_PAINT handler fills this window in that colour.
    HWND Painted(DWORD style, RECT rect, COLORREF color, HWND parent = nullptr) {
        HWND window = Make(style, rect, parent);
        colors_[window] = color;
        return window;
    }
    // The update region's pixels as '#' / '.' over the first 100 x 100 of the
    // client area, compared as strings so a failure shows the shape.
    static std::string UpdatePicture(HWND window) {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(window, region, FALSE);
        std::string out;
        // Samples every fifth pixel on both axes, giving a 20 x 20 grid. A region edge that is not
        // a multiple of 5 shows at the next sample.
        for (int y = 0; y < 100; y += 5) {
            for (int x = 0; x < 100; x += 5) out += PtInRegion(region, x, y) ? '#' : '.';
            out += '\n';
        }
        DeleteObject(region);
        return out;
    }
    static std::string PictureOf(std::initializer_list<RECT> rects) {
        // Unions the rectangles into one region and samples it on the same grid as UpdatePicture,
        // so the two strings compare directly.
        HRGN all = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& r : rects) {
            HRGN piece = CreateRectRgnIndirect(&r);
            CombineRgn(all, all, piece, RGN_OR);
            DeleteObject(piece);
        }
        std::string out;
        for (int y = 0; y < 100; y += 5) {
            for (int x = 0; x < 100; x += 5) out += PtInRegion(all, x, y) ? '#' : '.';
            out += '\n';
        }
        DeleteObject(all);
        return out;
    }

    std::map<HWND, COLORREF> colors_;
    std::map<HWND, int> paintCount_;
};

// Each row puts a blue window over a red one and makes red draw twice, once through WM_PAINT and
// once through GetDC. It then checks the pixel at (40, 40), where the two windows overlap.
TEST_F(Overlap, AWindowBelowAnotherDoesNotDrawOverIt) {
    // The red window lies under the blue one at (40, 40) in each row.
    struct Row {
        const char* what;
        DWORD parentStyle;  // 0: no parent, both top-level
        DWORD redStyle;
        bool redOverParent;  // red is the parent, blue its child
        COLORREF expectedAtOverlap;
    };
    const Row rows[] = {
        {"top-level under top-level", 0, WS_POPUP, false, kBlue},
        {"siblings with WS_CLIPSIBLINGS", WS_POPUP, WS_CHILD | WS_CLIPSIBLINGS, false, kBlue},
        {"siblings without WS_CLIPSIBLINGS draw over", WS_POPUP, WS_CHILD, false, kRed},
        {"parent with WS_CLIPCHILDREN", 0, WS_POPUP | WS_CLIPCHILDREN, true, kBlue},
        {"parent without WS_CLIPCHILDREN draws over", 0, WS_POPUP, true, kRed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A green parent exists only when parentStyle is non-zero, and red and blue then become
        // its children.
        HWND parent = row.parentStyle ? Painted(row.parentStyle | WS_VISIBLE, RECT{0, 0, 100, 100}, kGreen) : nullptr;
        HWND red = Painted(row.redStyle | WS_VISIBLE, RECT{0, 0, 60, 60}, kRed, parent);
        // Blue is a child of red when redOverParent is set, a sibling child under parent when
        // there is one, and otherwise a second top-level popup.
        const DWORD blueStyle = row.redOverParent || parent ? WS_CHILD : WS_POPUP;
        HWND blue = Painted(blueStyle | WS_VISIBLE, row.redOverParent ? RECT{30, 30, 60, 60} : RECT{30, 30, 90, 90},
                            kBlue, row.redOverParent ? red : parent);
        RunUntilIdle();
        ASSERT_EQ(GetScreenPixel(40, 40), kBlue);
        // Through a repaint…
        InvalidateRect(red, nullptr, TRUE);
        // Validating blue keeps it from repainting over the overlap, so that pixel shows only what
        // red drew.
        ValidateRect(blue, nullptr);  // so that only red paints
        UpdateWindow(red);
        EXPECT_EQ(GetScreenPixel(40, 40), row.expectedAtOverlap);
        EXPECT_EQ(GetScreenPixel(10, 10), kRed);
        // …and through a DC taken at any time.
        RunUntilIdle();
        HDC dc = GetDC(red);
        RECT all{0, 0, 60, 60};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(red, dc);
        // Where red may draw over the overlap, its black fill shows there; where red is clipped,
        // blue stays.
        EXPECT_EQ(GetScreenPixel(40, 40), row.expectedAtOverlap == kBlue ? kBlue : RGB(0, 0, 0));
        // Destroying the parent takes both children with it. Without a parent, the two top-level
        // windows are destroyed one by one.
        DestroyWindow(parent ? parent : red);
        if (!parent) DestroyWindow(blue);
        RunUntilIdle();
    }
}

// Moving, hiding and raising a window leave in the lower window's update region only the area that
// went from covered to visible.
TEST_F(Overlap, UncoveringRepaintsExactlyTheUncoveredPart) {
    HWND below = Painted(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, kRed);
    HWND above = Painted(WS_POPUP | WS_VISIBLE, RECT{20, 20, 50, 50}, kBlue);
    RunUntilIdle();

    // The window moves from (20,20)-(50,50) to (40,20)-(70,50), which uncovers the strip from x 20
    // to 40.
    MoveWindow(above, 40, 20, 30, 30, TRUE);
    EXPECT_EQ(UpdatePicture(below), PictureOf({{20, 20, 40, 50}})) << "moved right: the strip it left";
    RunUntilIdle();

    // The window moves from (40,20)-(70,50) to (50,30)-(80,60), which uncovers a top band (y 20 to
    // 30, x 40 to 70) and a left band (x 40 to 50, down to y 50).
    SetWindowPos(above, nullptr, 50, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(UpdatePicture(below), PictureOf({{40, 20, 70, 30}, {40, 30, 50, 50}}))
        << "moved diagonally: an L shape";
    RunUntilIdle();

    // Pixels: the lower window paints green now, so what it repaints shows.
    colors_[below] = kGreen;
    // Hiding uncovers all of above's rectangle (50,30)-(80,60), so below repaints green only
    // there.
    ShowWindow(above, SW_HIDE);
    EXPECT_EQ(UpdatePicture(below), PictureOf({{50, 30, 80, 60}}));
    RunUntilIdle();
    EXPECT_EQ(GetScreenPixel(60, 40), kGreen);
    EXPECT_EQ(GetScreenPixel(10, 10), kRed) << "outside the uncovered part: not repainted";
    EXPECT_EQ(GetScreenPixel(45, 40), kRed);

    // Raising a covered window repaints only what was covered; the window
    // now beneath repaints nothing.
    ShowWindow(above, SW_SHOWNA);
    RunUntilIdle();
    paintCount_.clear();
    HWND small = Painted(WS_POPUP | WS_VISIBLE, RECT{60, 60, 90, 90}, kBlue);
    RunUntilIdle();
    paintCount_.clear();
    // Validating below first means that after the raise its update region holds only what the
    // raise uncovered: the areas above and small had covered.
    ValidateRect(below, nullptr);
    SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(UpdatePicture(below), PictureOf({{50, 30, 80, 60}, {60, 60, 90, 90}}));
    RunUntilIdle();
    EXPECT_EQ(paintCount_[above], 0);
    EXPECT_EQ(paintCount_[small], 0);
    EXPECT_EQ(GetScreenPixel(70, 70), kGreen);
}

// Invalidation keeps a true region: two corner squares stay two separate pieces, clipped to the
// client area. GetUpdateRect reports only their bounding box.
TEST_F(Overlap, UpdateRegionsAreRegions) {
    HWND window = Painted(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, kRed);
    RunUntilIdle();
    HRGN corners = CreateRectRgn(0, 0, 10, 10);
    HRGN other = CreateRectRgn(90, 90, 200, 200);
    CombineRgn(corners, corners, other, RGN_OR);
    EXPECT_TRUE(InvalidateRgn(window, corners, FALSE));
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    // The result is COMPLEXREGION because the union is two separate rectangles. After other is
    // removed, one rectangle remains, which gives SIMPLEREGION.
    EXPECT_EQ(GetUpdateRgn(window, update, FALSE), COMPLEXREGION);
    EXPECT_EQ(UpdatePicture(window), PictureOf({{0, 0, 10, 10}, {90, 90, 100, 100}})) << "cut to the client area";
    RECT box{};
    EXPECT_TRUE(GetUpdateRect(window, &box, FALSE));
    EXPECT_EQ(box, (RECT{0, 0, 100, 100}));

    EXPECT_TRUE(ValidateRgn(window, other));
    EXPECT_EQ(GetUpdateRgn(window, update, FALSE), SIMPLEREGION);

    // BeginPaint draws only inside the update region.
    colors_[window] = kBlue;
    RunUntilIdle();
    EXPECT_EQ(GetScreenPixel(5, 5), kBlue);
    EXPECT_EQ(GetScreenPixel(50, 50), kRed);
    EXPECT_EQ(GetScreenPixel(95, 95), kRed);
    EXPECT_EQ(GetUpdateRgn(window, update, FALSE), NULLREGION);
    // A null region handle is reported as ERROR.
    EXPECT_EQ(GetUpdateRgn(window, nullptr, FALSE), ERROR);
    for (HRGN r : {corners, other, update}) DeleteObject(r);
}

}  // namespace
