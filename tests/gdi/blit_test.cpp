// BitBlt and StretchBlt between memory DCs.
#include <gtest/gtest.h>

#include "support/memory_canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The brush is never selected into the DC, so it can be deleted right after the fill.
void Paint(MemoryCanvas& canvas, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(canvas.dc(), &rect, brush);
    DeleteObject(brush);
}

// Source columns and rows 2 to 3 are red, the rest blue. Copying 4 x 4 from (2,2) to (1,1) finds
// only 2 x 2 source pixels, which land at target 1 to 2; the rest of the area stays white.
TEST(BitBlt, CopiesARegionAndSkipsWhatTheSourceDoesNotHave) {
    MemoryCanvas source(4, 4, kBlue);
    Paint(source, RECT{2, 2, 4, 4}, kRed);
    MemoryCanvas target(6, 6, kWhite);
    // Source (2,2) for 4 x 4: only its 2 x 2 red corner exists.
    ASSERT_TRUE(BitBlt(target.dc(), 1, 1, 4, 4, source.dc(), 2, 2, SRCCOPY));
    const std::vector<std::string> expected{
        "......",
        ".rr...",
        ".rr...",
        "......",
        "......",
        "......",
    };
    EXPECT_EQ(target.Picture({{kWhite, '.'}, {kRed, 'r'}, {kBlue, 'b'}}), expected);
}

TEST(BitBlt, ClipsToTheDestinationSurface) {
    MemoryCanvas source(4, 4, kRed);
    MemoryCanvas target(3, 3, kWhite);
    // At x -2, source columns 2 to 3 land on target columns 0 to 1. Rows 1 to 4 are clipped to
    // rows 1 and 2 of the 3-high target.
    ASSERT_TRUE(BitBlt(target.dc(), -2, 1, 4, 4, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(target.Count(kRed), 4);  // columns 0-1, rows 1-2
    EXPECT_EQ(target.At(1, 2), kRed);
    EXPECT_EQ(target.At(2, 2), kWhite);
}

// Shifting right by one inside one surface must read each pixel before it is overwritten. A plain
// left-to-right copy would spread pixel 0's value over the whole row.
TEST(BitBlt, OverlappingCopyWithinOneSurfaceScrollsCleanly) {
    MemoryCanvas canvas(5, 1, kWhite);
    // Pixel x gets red x*10, so each position is recognisable after the shift.
    for (int x = 0; x < 5; ++x) SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
    ASSERT_TRUE(BitBlt(canvas.dc(), 1, 0, 4, 1, canvas.dc(), 0, 0, SRCCOPY));
    for (int x = 1; x < 5; ++x) EXPECT_EQ(canvas.At(x, 0), RGB((x - 1) * 10, 0, 0)) << x;
}

// Each operation works bit by bit on every channel. For example, SRCAND gives F0&CC=C0, 0F&AA=0A,
// 33&0F=03, and SRCINVERT gives F0^CC=3C, 0F^AA=A5, 33^0F=3C.
TEST(BitBlt, RasterOperationsCombineBitwise) {
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    const COLORREF dest = RGB(0xF0, 0x0F, 0x33);
    const COLORREF src = RGB(0xCC, 0xAA, 0x0F);
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, src},
        {"SRCAND", SRCAND, RGB(0xC0, 0x0A, 0x03)},
        {"SRCPAINT", SRCPAINT, RGB(0xFC, 0xAF, 0x3F)},
        {"SRCINVERT", SRCINVERT, RGB(0x3C, 0xA5, 0x3C)},
        {"NOTSRCCOPY", NOTSRCCOPY, RGB(0x33, 0x55, 0xF0)},
        {"DSTINVERT", DSTINVERT, RGB(0x0F, 0xF0, 0xCC)},
        {"BLACKNESS", BLACKNESS, kBlack},
        {"WHITENESS", WHITENESS, kWhite},
        {"PATCOPY (white stock brush)", PATCOPY, kWhite},
    };
    MemoryCanvas source(1, 1, src);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh target for each case, so every operation starts from dest.
        MemoryCanvas target(1, 1, dest);
        ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
        EXPECT_EQ(target.At(0, 0), c.expected);
    }
}

// BLACKNESS never reads a source, so a null source DC is accepted. SRCCOPY needs one and fails.
TEST(BitBlt, OperationsWithoutASourceNeedNoSourceDc) {
    MemoryCanvas target(2, 2, kRed);
    EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(target.Count(kBlack), 4);
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST(BitBlt, ColourToMonochromeAndBackMakesAMask) {
    // The classic mask: pixels of the source's background colour become white.
    MemoryCanvas picture(3, 1, kBlue);
    SetPixel(picture.dc(), 1, 0, kRed);
    HDC maskDc = CreateCompatibleDC(nullptr);
    // A 3 x 1 bitmap with one plane of one bit.
    HBITMAP mask = CreateBitmap(3, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(maskDc, mask);
    // The source's background colour decides the mask: blue pixels become white, every other pixel
    // black.
    SetBkColor(picture.dc(), kBlue);
    ASSERT_TRUE(BitBlt(maskDc, 0, 0, 3, 1, picture.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(maskDc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(maskDc, 1, 0), kBlack);

    // Mono into colour: white takes the target's background, black its text colour.
    MemoryCanvas target(3, 1, kWhite);
    // Distinct background and text colours show which one each mask bit picked.
    SetBkColor(target.dc(), RGB(1, 1, 1));
    SetTextColor(target.dc(), RGB(2, 2, 2));
    ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 3, 1, maskDc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.At(0, 0), RGB(1, 1, 1));
    EXPECT_EQ(target.At(1, 0), RGB(2, 2, 2));
    // The mask is unselected before deletion, since a selected object cannot be deleted.
    SelectObject(maskDc, old);
    DeleteObject(mask);
    DeleteDC(maskDc);
}

// Doubling 2 x 1 to 4 x 2 gives each source pixel a 2 x 2 block.
TEST(StretchBlt, ScalesByNearestNeighbour) {
    MemoryCanvas source(2, 1, kRed);
    SetPixel(source.dc(), 1, 0, kBlue);
    MemoryCanvas target(4, 2, kWhite);
    ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY));
    const std::vector<std::string> expected{"rrbb", "rrbb"};
    EXPECT_EQ(target.Picture({{kRed, 'r'}, {kBlue, 'b'}}), expected);
}

}  // namespace
