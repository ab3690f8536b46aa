// Fills, outlines and lines on small surfaces, checked pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "support/memory_canvas.h"

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kFill = RGB(0, 0, 200);
// Maps each colour to the character Picture uses for it: paper, pen ink and brush fill.
const std::map<COLORREF, char> kLegend{{kPaper, '.'}, {kInk, '#'}, {kFill, 'o'}};

// Selects a pen and a brush for the life of a test, restoring the stock ones.
class PenAndBrush {
public:
    // Saves the objects the DC held and selects the pen and brush; it takes ownership of both,
    // stock ones included.
    PenAndBrush(HDC dc, HPEN pen, HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush) {
        oldPen_ = SelectObject(dc, pen);
        oldBrush_ = SelectObject(dc, brush);
    }
    // Restores the saved objects before deleting, since an object still selected into a DC cannot
    // be deleted.
    ~PenAndBrush() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_;
    HGDIOBJ oldBrush_;
};

TEST(Shapes, FillRectExcludesRightAndBottomAndAcceptsReversedRects) {
    MemoryCanvas canvas(6, 5);
    HBRUSH brush = CreateSolidBrush(kFill);
    const RECT rect{1, 1, 4, 3};
    // Rectangles are half-open: {1,1,4,3} fills x 1..3 and y 1..2, a 3 x 2 block.
    ASSERT_NE(FillRect(canvas.dc(), &rect, brush), 0);
    const RECT reversed{5, 5, 4, 4};  // one pixel at (4, 4)
    ASSERT_NE(FillRect(canvas.dc(), &reversed, brush), 0);
    DeleteObject(brush);
    const std::vector<std::string> expected{
        "......",
        ".ooo..",
        ".ooo..",
        "......",
        "....o.",
    };
    EXPECT_EQ(canvas.Picture(kLegend), expected);
}

TEST(Shapes, FillRectWithNullBrushOrStaleBrushDrawsNothing) {
    MemoryCanvas canvas(4, 4);
    const RECT all{0, 0, 4, 4};
    // NULL_BRUSH is accepted with a nonzero result but paints nothing.
    EXPECT_NE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    HBRUSH stale = CreateSolidBrush(kFill);
    DeleteObject(stale);
    // A stale brush is refused with 0; the count of all 16 pixels as paper covers both calls.
    EXPECT_EQ(FillRect(canvas.dc(), &all, stale), 0);
    EXPECT_EQ(canvas.Count(kPaper), 16);
}

TEST(Shapes, RectangleOutlinesWithPenAndFillsWithBrush) {
    MemoryCanvas canvas(6, 5);
    PenAndBrush tools(canvas.dc(), CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill));
    // The pen draws the border on the inside of the box: for {0,0,5,4} it takes columns 0 and 4
    // and rows 0 and 3, and the brush fills the 3 x 2 interior.
    ASSERT_TRUE(Rectangle(canvas.dc(), 0, 0, 5, 4));
    const std::vector<std::string> expected{
        "#####.",
        "#ooo#.",
        "#ooo#.",
        "#####.",
        "......",
    };
    EXPECT_EQ(canvas.Picture(kLegend), expected);
}

TEST(Shapes, RectangleWithNullPenLosesRightAndBottomEdge) {
    MemoryCanvas canvas(5, 4);
    PenAndBrush tools(canvas.dc(), static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kFill));
    // Without a pen the fill stops one pixel short on the far sides: {0,0,4,3} paints columns 0..2
    // and rows 0..1.
    ASSERT_TRUE(Rectangle(canvas.dc(), 0, 0, 4, 3));
    const std::vector<std::string> expected{
        "ooo..",
        "ooo..",
        ".....",
        ".....",
    };
    EXPECT_EQ(canvas.Picture(kLegend), expected);
}

TEST(Shapes, RoundRectCutsItsCornersAndKeepsStraightEdges) {
    MemoryCanvas canvas(10, 6);
    PenAndBrush tools(canvas.dc(), CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill));
    // Corner ellipses 4 x 4 on a 10 x 6 box cut only the four corner pixels at this size; the
    // straight edges run full length between them.
    ASSERT_TRUE(RoundRect(canvas.dc(), 0, 0, 10, 6, 4, 4));
    const std::vector<std::string> expected{
        ".########.",
        "#oooooooo#",
        "#oooooooo#",
        "#oooooooo#",
        "#oooooooo#",
        ".########.",
    };
    EXPECT_EQ(canvas.Picture(kLegend), expected);
}

TEST(Shapes, EllipseIsSymmetricAndInsideItsRectangle) {
    MemoryCanvas canvas(12, 12);
    PenAndBrush tools(canvas.dc(), CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill));
    ASSERT_TRUE(Ellipse(canvas.dc(), 1, 1, 11, 9));
    // Checks shape properties rather than an exact picture: mirror symmetry on both axes, the ink
    // bounds and a filled centre.
    const auto rows = canvas.Picture(kLegend);
    for (int y = 0; y < 12; ++y) {
        SCOPED_TRACE(rows[y]);
        const std::string& row = rows[y];
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));  // mirror image left-right
    }
    // The ellipse covers rows 1..8, so row 1 pairs with 8, 2 with 7, 3 with 6 and 4 with 5.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(rows[1 + y], rows[8 - y]);  // and top-bottom
    // The box of non-paper pixels must equal {1,1,11,9} exactly: the outline touches every side of
    // the ellipse's rectangle and never leaves it.
    const RECT ink = canvas.InkBounds(kPaper);
    EXPECT_EQ(ink.left, 1);
    EXPECT_EQ(ink.top, 1);
    EXPECT_EQ(ink.right, 11);
    EXPECT_EQ(ink.bottom, 9);
    // (6,5) lies inside the outline near the centre, so it shows the brush.
    EXPECT_EQ(canvas.At(6, 5), kFill);
}

TEST(Shapes, PolylineAndLineToLeaveOutTheLastPoint) {
    MemoryCanvas canvas(6, 6);
    PenAndBrush tools(canvas.dc(), CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill));
    const POINT points[] = {{0, 0}, {4, 0}, {4, 3}};
    // Segments (0,0)-(4,0) and (4,0)-(4,3); the final point (4,3) is left out, so column 4 stops
    // at row 2.
    ASSERT_TRUE(Polyline(canvas.dc(), points, 3));
    POINT previous{};
    // MoveToEx only sets the current position; LineTo then draws the diagonal from (0,5) towards
    // (3,2) without (3,2) itself.
    ASSERT_TRUE(MoveToEx(canvas.dc(), 0, 5, &previous));
    ASSERT_TRUE(LineTo(canvas.dc(), 3, 2));
    const std::vector<std::string> expected{
        "#####.",
        "....#.",
        "....#.",
        "..#...",
        ".#....",
        "#.....",
    };
    EXPECT_EQ(canvas.Picture(kLegend), expected);
}

TEST(Shapes, WidePenPaintsASquarePerPoint) {
    MemoryCanvas canvas(6, 5);
    // A 3-pixel pen paints a 3 x 3 square centred on each drawn point: points (1,2) to (3,2) are
    // drawn and (4,2) left out, so columns 0..4 of rows 1..3 are inked.
    PenAndBrush tools(canvas.dc(), CreatePen(PS_SOLID, 3, kInk), CreateSolidBrush(kFill));
    const POINT points[] = {{1, 2}, {4, 2}};
    ASSERT_TRUE(Polyline(canvas.dc(), points, 2));
    const std::vector<std::string> expected{
        "......",
        "#####.",
        "#####.",
        "#####.",
        "......",
    };
    EXPECT_EQ(canvas.Picture(kLegend), expected);
}

TEST(Shapes, PolygonFillsConcaveShapesByTheEvenOddRule) {
    MemoryCanvas canvas(7, 5);
    PenAndBrush tools(canvas.dc(), static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kFill));
    // A "U": two prongs joined at the bottom.
    const POINT points[] = {{0, 0}, {2, 0}, {2, 3}, {5, 3}, {5, 0}, {7, 0}, {7, 5}, {0, 5}};
    // With NULL_PEN only the fill shows; the notch x 2..4, y 0..2 lies outside the outline and
    // stays paper.
    ASSERT_TRUE(Polygon(canvas.dc(), points, 8));
    const std::vector<std::string> expected{
        "oo...oo",
        "oo...oo",
        "oo...oo",
        "ooooooo",
        "ooooooo",
    };
    EXPECT_EQ(canvas.Picture(kLegend), expected);
}

TEST(Shapes, FarOffCoordinatesAreClippedCheaply) {
    MemoryCanvas canvas(4, 4);
    PenAndBrush tools(canvas.dc(), CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(kFill));
    // Endpoints near the limits of int; both calls must still succeed and draw only the part
    // inside the 4 x 4 canvas.
    const POINT across[] = {{-2000000000, 1}, {2000000000, 1}};
    ASSERT_TRUE(Polyline(canvas.dc(), across, 2));
    ASSERT_TRUE(Rectangle(canvas.dc(), -2000000000, 2, 2000000000, 2000000000));
    // Row 1 is the horizontal line; the rectangle starts at y = 2, so row 2 is its pen edge and
    // row 3 shows brush.
    EXPECT_EQ(canvas.Picture(kLegend)[1], "####");
    EXPECT_EQ(canvas.Picture(kLegend)[3], "oooo");
}

TEST(Shapes, SetPixelAndGetPixelRoundTripAndRefuseOutside) {
    MemoryCanvas canvas(3, 3);
    // SetPixel returns the colour actually stored, which here is exactly the one requested.
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 2), RGB(1, 2, 3));
    // x = 3 is one past the right edge of the 3 x 3 canvas.
    EXPECT_EQ(SetPixel(canvas.dc(), 3, 0, kInk), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), -1, 0), CLR_INVALID);
}

TEST(Shapes, InvertAndFrameRect) {
    MemoryCanvas canvas(5, 4);
    HBRUSH brush = CreateSolidBrush(kInk);
    const RECT frame{0, 0, 4, 4};
    // FrameRect draws a one-pixel border with the given brush and leaves the interior untouched.
    ASSERT_NE(FrameRect(canvas.dc(), &frame, brush), 0);
    DeleteObject(brush);
    const RECT column{4, 0, 5, 2};
    // Inverting white gives black, shown as 'x'; the column {4,0,5,2} covers x = 4, rows 0..1.
    ASSERT_TRUE(InvertRect(canvas.dc(), &column));
    const std::vector<std::string> expected{
        "####x",
        "#..#x",
        "#..#.",
        "####.",
    };
    EXPECT_EQ(canvas.Picture({{kPaper, '.'}, {kInk, '#'}, {RGB(0, 0, 0), 'x'}}), expected);
}

}  // namespace
