// Regions: the combinations and their kinds, the queries, and clip regions
// selected into a DC.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

// Compared against GetPixel results in Red(); kWhite is also the fixture's background, so any
// pixel left white was never reached.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Every pixel of a 12 x 12 area as a string of '#' (in) and '.' (out), row by
// row, so a failure shows the region's shape.
std::string Picture(HRGN region) {
    // PtInRegion is asked about each of the 144 pixels in a fixed 12 x 12 window, so any part of a
    // region below 0 or above 11 on either axis never shows here, on either side of a comparison.
    std::string out;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) out += PtInRegion(region, x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// The same picture drawn from rectangles, for the expected side.
std::string PictureOf(const std::vector<RECT>& rects) {
    std::string out;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            bool in = false;
            // Half-open test matching the region convention: {3,3,6,6} marks x and y 3..5 only.
            // Rectangles are OR-ed together, so an expected list may overlap, as the or case's two
            // squares do.
            for (const RECT& r : rects) in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            out += in ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

// One row of the combination table: two operands, the CombineRgn mode, and the pixels, region kind
// and bounding box the result must have. An empty result's box is all zeros.
struct CombineCase {
    const char* what;
    std::vector<RECT> first;  // united into one region
    std::vector<RECT> second;
    int mode;
    std::vector<RECT> expected;  // the pixels, as a union of rectangles
    int kind;
    RECT box;
};

// Starts from an empty region and ORs each rectangle in, so an empty list gives NULLREGION and
// touching rectangles merge. Each temporary piece is deleted at once; the caller owns the result.
HRGN Unite(const std::vector<RECT>& rects) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        HRGN piece = CreateRectRgnIndirect(&r);
        // The destination is also the first source; the table test below checks that this in-place
        // form gives the same result as a separate destination.
        CombineRgn(region, region, piece, RGN_OR);
        DeleteObject(piece);
    }
    return region;
}

TEST(Region, CombinesAsTheTableSays) {
    // The kind follows the resulting shape, not how many rectangles went in: halves that OR into
    // one rectangle report SIMPLEREGION, and punching a hole then refilling it becomes simple
    // again.
    const std::vector<CombineCase> cases = {
        {"and of overlapping squares", {{0, 0, 6, 6}}, {{3, 3, 9, 9}}, RGN_AND, {{3, 3, 6, 6}}, SIMPLEREGION,
         {3, 3, 6, 6}},
        {"and of disjoint squares is empty", {{0, 0, 3, 3}}, {{5, 5, 8, 8}}, RGN_AND, {}, NULLREGION, {0, 0, 0, 0}},
        {"or of overlapping squares", {{0, 0, 6, 6}}, {{3, 3, 9, 9}}, RGN_OR, {{0, 0, 6, 6}, {3, 3, 9, 9}},
         COMPLEXREGION, {0, 0, 9, 9}},
        {"or of side-by-side halves is one rectangle", {{0, 0, 4, 8}}, {{4, 0, 10, 8}}, RGN_OR, {{0, 0, 10, 8}},
         SIMPLEREGION, {0, 0, 10, 8}},
        {"or of stacked halves is one rectangle", {{2, 0, 8, 4}}, {{2, 4, 8, 10}}, RGN_OR, {{2, 0, 8, 10}},
         SIMPLEREGION, {2, 0, 8, 10}},
        {"xor leaves the two corners' L shapes", {{0, 0, 6, 6}}, {{3, 3, 9, 9}}, RGN_XOR,
         {{0, 0, 6, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {3, 6, 9, 9}}, COMPLEXREGION, {0, 0, 9, 9}},
        {"xor of a region with itself is empty", {{1, 1, 5, 5}}, {{1, 1, 5, 5}}, RGN_XOR, {}, NULLREGION,
         {0, 0, 0, 0}},
        {"diff punches a hole", {{0, 0, 10, 10}}, {{3, 3, 6, 6}}, RGN_DIFF,
         {{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}, {0, 6, 10, 10}}, COMPLEXREGION, {0, 0, 10, 10}},
        {"diff of a covering rectangle is empty", {{2, 2, 4, 4}}, {{0, 0, 10, 10}}, RGN_DIFF, {}, NULLREGION,
         {0, 0, 0, 0}},
        {"diff cutting a whole side stays simple", {{0, 0, 10, 10}}, {{0, 6, 10, 12}}, RGN_DIFF, {{0, 0, 10, 6}},
         SIMPLEREGION, {0, 0, 10, 6}},
        {"copy ignores the second region", {{1, 2, 3, 4}, {6, 6, 8, 9}}, {{0, 0, 12, 12}}, RGN_COPY,
         {{1, 2, 3, 4}, {6, 6, 8, 9}}, COMPLEXREGION, {1, 2, 8, 9}},
        {"and of two complex regions", {{0, 0, 4, 12}, {8, 0, 12, 12}}, {{0, 0, 12, 4}, {0, 8, 12, 12}}, RGN_AND,
         {{0, 0, 4, 4}, {8, 0, 12, 4}, {0, 8, 4, 12}, {8, 8, 12, 12}}, COMPLEXREGION, {0, 0, 12, 12}},
        {"or refills the hole of a punched square", {{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}, {0, 6, 10, 10}},
         {{3, 3, 6, 6}}, RGN_OR, {{0, 0, 10, 10}}, SIMPLEREGION, {0, 0, 10, 10}},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(c.what);
        HRGN a = Unite(c.first);
        HRGN b = Unite(c.second);
        // Starts empty; CombineRgn replaces its contents wholly, so its initial shape has no
        // effect on the result.
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        // CombineRgn returns the kind of its result, e.g. RGN_AND of {0,0,6,6} and {3,3,9,9}
        // leaves the one square {3,3,6,6}, hence SIMPLEREGION.
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind);
        EXPECT_EQ(Picture(out), PictureOf(c.expected));
        RECT box{};
        // GetRgnBox reports the same kind as CombineRgn. For the xor case the box is {0,0,9,9}
        // even though the overlap square in the middle is out.
        EXPECT_EQ(GetRgnBox(out, &box), c.kind);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        // The destination may be a source: the same result in place.
        EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.kind);
        EXPECT_TRUE(EqualRgn(a, out));
        // DeleteObject returns false for a stale handle (see the next test), so this also checks
        // that no operand was freed by CombineRgn.
        for (HRGN r : {a, b, out}) EXPECT_TRUE(DeleteObject(r));
    }
}

TEST(Region, EqualRegionsBuiltDifferentlyCompareEqual) {
    HRGN whole = CreateRectRgn(0, 0, 8, 8);
    // Three rectangles tiling the same 8 x 8 square: a strip along the top and two blocks beneath
    // it.
    HRGN pieces = Unite({{0, 0, 8, 2}, {0, 2, 3, 8}, {3, 2, 8, 8}});
    // Differs from whole only by its bottom row, y = 7.
    HRGN other = CreateRectRgn(0, 0, 8, 7);
    // EqualRgn compares the covered pixels, not the rectangles the region was assembled from.
    EXPECT_TRUE(EqualRgn(whole, pieces));
    EXPECT_FALSE(EqualRgn(whole, other));
    for (HRGN r : {whole, pieces, other}) DeleteObject(r);
}

TEST(Region, QueriesOffsetsAndResets) {
    HRGN region = Unite({{0, 0, 4, 4}, {6, 6, 10, 10}});
    // {4,4,6,6} begins exactly where the first square's excluded right and bottom edges lie and
    // ends where the second square begins, so it overlaps neither.
    const RECT inGap{4, 4, 6, 6};
    // Overlaps the second square only in pixel (6,6), which is enough for RectInRegion to report
    // true.
    const RECT touchingSecond{5, 5, 7, 7};
    EXPECT_FALSE(RectInRegion(region, &inGap));
    EXPECT_TRUE(RectInRegion(region, &touchingSecond));
    EXPECT_TRUE(PtInRegion(region, 3, 3));
    EXPECT_FALSE(PtInRegion(region, 4, 3)) << "right edge excluded";

    // Every rectangle moves by (2,-1) and the kind is kept: {0,0,4,4} becomes {2,-1,6,3}, whose
    // row -1 is outside Picture's window on both sides of the comparison.
    EXPECT_EQ(OffsetRgn(region, 2, -1), COMPLEXREGION);
    EXPECT_EQ(Picture(region), PictureOf({{2, -1, 6, 3}, {8, 5, 12, 9}}));

    // Replaces the two-square contents with one rectangle, so the kind drops to SIMPLEREGION
    // below.
    EXPECT_TRUE(SetRectRgn(region, 9, 9, 1, 1));  // reversed edges are swapped
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(Picture(region), PictureOf({{1, 1, 9, 9}}));
    // The handle stays a live region object through every in-place edit above.
    EXPECT_EQ(GetObjectType(region), OBJ_REGION);
    EXPECT_TRUE(DeleteObject(region));
}

TEST(Region, StaleHandlesAndBadModesFail) {
    HRGN region = CreateRectRgn(0, 0, 4, 4);
    HRGN other = CreateRectRgn(0, 0, 2, 2);
    // 99 is not an RGN_ mode, so the call returns ERROR.
    EXPECT_EQ(CombineRgn(region, region, other, 99), ERROR);
    EXPECT_EQ(Picture(region), PictureOf({{0, 0, 4, 4}})) << "an error leaves the destination alone";
    // From here other is stale; every call below must refuse it.
    ASSERT_TRUE(DeleteObject(other));
    EXPECT_EQ(CombineRgn(region, region, other, RGN_OR), ERROR);
    EXPECT_EQ(OffsetRgn(other, 1, 1), ERROR);
    EXPECT_FALSE(PtInRegion(other, 0, 0));
    // A second delete of the same handle fails instead of succeeding again.
    EXPECT_FALSE(DeleteObject(other));
    // A null rectangle pointer gives a null handle.
    EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
    DeleteObject(region);
}

// A 12 x 12 memory DC, white, to draw through clip regions.
class ClipRegionTest : public ::testing::Test {
protected:
    // The bitmap must be selected before anything can be drawn at 12 x 12; the object it displaces
    // is kept in previous_ so TearDown can put it back.
    void SetUp() override {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, 12, 12);
        // A fatal failure in SetUp skips the test body, so no test draws without a bitmap.
        ASSERT_NE(bitmap_, nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        Fill(RECT{0, 0, 12, 12}, kWhite);
    }
    // Reverse order of SetUp: the bitmap is deselected first, since DeleteObject refuses an object
    // still selected into a DC.
    void TearDown() override {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // Draws through the DC, so whatever clip region is selected applies; the temporary brush is
    // deleted right after use.
    void Fill(RECT rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc_, &rect, brush);
        DeleteObject(brush);
    }
    // '#' where red was drawn.
    std::string Red() {
        std::string out;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const COLORREF c = GetPixel(dc_, x, y);
                // CLR_INVALID means GetPixel refused the pixel; it is shown as '?' so such reads
                // stand out from white.
                out += c == kRed ? '#' : c == CLR_INVALID ? '?' : '.';
            }
            out += '\n';
        }
        return out;
    }
    // GetPixel refuses pixels outside the clip region, so the clip is removed first; otherwise
    // those pixels would read as '?'. The DC is left unclipped afterwards.
    std::string RedWithoutClip() {
        SelectClipRgn(dc_, nullptr);
        return Red();
    }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

TEST_F(ClipRegionTest, EveryPrimitiveStaysInsideAClipWithAHole) {
    // The clip becomes the 8 x 8 square at (2,2) with the 4 x 4 centre from (4,4) taken out; frame
    // is the same ring as four rectangles.
    HRGN clip = CreateRectRgn(2, 2, 10, 10);
    HRGN hole = CreateRectRgn(4, 4, 8, 8);
    CombineRgn(clip, clip, hole, RGN_DIFF);
    const std::string frame = PictureOf({{2, 2, 10, 4}, {2, 4, 4, 8}, {8, 4, 10, 8}, {2, 8, 10, 10}});
    // Each entry tries to paint the whole 12 x 12 area red with a different primitive, so any red
    // pixel outside the ring has leaked through the clip.
    const std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"FillRect", [&] { Fill(RECT{0, 0, 12, 12}, kRed); }},
        {"BitBlt with the brush",
         [&] {
             HBRUSH brush = CreateSolidBrush(kRed);
             HGDIOBJ old = SelectObject(dc_, brush);
             // PATCOPY paints with the selected brush and reads no source, so the source DC can be
             // null.
             BitBlt(dc_, 0, 0, 12, 12, nullptr, 0, 0, PATCOPY);
             SelectObject(dc_, old);
             DeleteObject(brush);
         }},
        {"Rectangle",
         [&] {
             HBRUSH brush = CreateSolidBrush(kRed);
             // The pen is red as well, so outline and fill look alike and only the clip decides
             // what shows.
             HPEN pen = CreatePen(PS_SOLID, 1, kRed);
             HGDIOBJ oldBrush = SelectObject(dc_, brush);
             HGDIOBJ oldPen = SelectObject(dc_, pen);
             Rectangle(dc_, 0, 0, 12, 12);
             SelectObject(dc_, oldBrush);
             SelectObject(dc_, oldPen);
             DeleteObject(brush);
             DeleteObject(pen);
         }},
        {"SetPixel everywhere",
         [&] {
             for (int y = 0; y < 12; ++y)
                 for (int x = 0; x < 12; ++x) SetPixel(dc_, x, y, kRed);
         }},
    };
    for (const auto& [what, draw] : draws) {
        SCOPED_TRACE(what);
        // The surface goes back to white because the previous round left red; RedWithoutClip also
        // dropped the clip, so it is selected again below.
        Fill(RECT{0, 0, 12, 12}, kWhite);
        // The DC takes its own copy of clip and reports its kind; the ring has a hole, hence
        // COMPLEXREGION.
        EXPECT_EQ(SelectClipRgn(dc_, clip), COMPLEXREGION);
        draw();
        EXPECT_EQ(RedWithoutClip(), frame);
    }
    // Both regions stay owned by the test and are freed here after the last selection.
    DeleteObject(clip);
    DeleteObject(hole);
}

TEST_F(ClipRegionTest, ClipCallsCombineAndSaveWithTheDc) {
    // With no clip yet, intersecting starts from the whole surface and leaves the single rectangle
    // {1,1,11,11}.
    EXPECT_EQ(IntersectClipRect(dc_, 1, 1, 11, 11), SIMPLEREGION);
    // Removing columns 5..6 splits the clip into {1,1,5,11} and {7,1,11,11}; the box below still
    // spans both halves.
    EXPECT_EQ(ExcludeClipRect(dc_, 5, 0, 7, 12), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc_, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 11);
    // SaveDC captures the two-piece clip, so the narrowing to x < 5 made after it is undone by
    // RestoreDC and the red fill still reaches columns 7..10.
    const int saved = SaveDC(dc_);
    EXPECT_EQ(IntersectClipRect(dc_, 0, 0, 5, 12), SIMPLEREGION);
    RestoreDC(dc_, saved);
    Fill(RECT{0, 0, 12, 12}, kRed);
    EXPECT_EQ(RedWithoutClip(), PictureOf({{1, 1, 5, 11}, {7, 1, 11, 11}}));

    // A clip region is in device units: the viewport origin does not move it,
    // and the caller's region can change or go afterwards.
    Fill(RECT{0, 0, 12, 12}, kWhite);
    // The origin shift applies to logical coordinates only: logical (-3,-3) now lands on device
    // (0,0).
    SetViewportOrgEx(dc_, 3, 3, nullptr);
    HRGN clip = CreateRectRgn(0, 0, 4, 4);
    // Selecting a region into a DC returns the region's kind instead of a previous object, so the
    // kind is cast to a handle to compare.
    EXPECT_EQ(SelectObject(dc_, clip), reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SIMPLEREGION)));
    // Moving and deleting the caller's region afterwards must leave the DC's clip at device
    // {0,0,4,4}.
    OffsetRgn(clip, 6, 6);
    DeleteObject(clip);
    // Logical {-3,-3,9,9} covers device {0,0,12,12}, so the whole surface is tried and only the
    // clip limits the red.
    Fill(RECT{-3, -3, 9, 9}, kRed);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    EXPECT_EQ(RedWithoutClip(), PictureOf({{0, 0, 4, 4}}));

    // Excluding the whole surface from the {0,0,4,4} clip leaves nothing, and GetClipBox then
    // agrees.
    EXPECT_EQ(ExcludeClipRect(dc_, 0, 0, 12, 12), NULLREGION);
    EXPECT_EQ(GetClipBox(dc_, &box), NULLREGION);
    // A null DC fails with ERROR even though a null region is accepted on a real DC to reset the
    // clip.
    EXPECT_EQ(SelectClipRgn(nullptr, nullptr), ERROR);
}

}  // namespace
