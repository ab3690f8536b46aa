// Handles, selection, the saved-state stack, bitmaps and the DC's clip and origin.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/kernel.h"
#include "support/memory_canvas.h"

namespace {

// Every call on a deleted brush, bitmap or DC must report failure, not touch freed state.
TEST(GdiHandles, StaleHandlesFailInsteadOfCrashing) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    ASSERT_TRUE(DeleteObject(brush));
    ASSERT_TRUE(DeleteObject(bitmap));
    ASSERT_TRUE(DeleteDC(dc));

    EXPECT_FALSE(DeleteObject(brush));  // twice
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_FALSE(DeleteDC(dc));
    // Cleared first, so the check below sees the error set by SelectObject and not a leftover.
    SetLastError(0);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    const RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    BITMAP info{};
    EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), 0);

    // A new object in the freed slot does not revive the old handle.
    HBRUSH reused = CreateSolidBrush(RGB(4, 5, 6));
    // The new brush gets a different handle value, and the old value still reports no type.
    EXPECT_NE(reused, brush);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(reused), OBJ_BRUSH);
    DeleteObject(reused);
}

TEST(GdiHandles, HandlesOfTheWrongKindAreRefused) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HDC dc = CreateCompatibleDC(nullptr);
    // DeleteDC on a brush, DeleteObject on a DC and selecting a DC into itself are all refused.
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(brush)));
    EXPECT_FALSE(DeleteObject(dc));  // a DC goes through DeleteDC
    EXPECT_EQ(SelectObject(dc, dc), nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    // A value that was never handed out has no type.
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(0x1234)), 0u);
    DeleteDC(dc);
    DeleteObject(brush);
}

TEST(GdiHandles, SelectedObjectsCannotBeDeletedAndStockOnesIgnoreIt) {
    MemoryCanvas canvas(2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    // SelectObject returns what was selected before; a new DC starts with the stock black pen.
    HGDIOBJ stockPen = SelectObject(canvas.dc(), pen);
    EXPECT_EQ(stockPen, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    // The canvas's own bitmap is still selected in its DC, so it cannot be deleted either.
    EXPECT_FALSE(DeleteObject(canvas.bitmap()));
    // Putting the stock pen back returns our pen and frees it for deletion.
    EXPECT_EQ(SelectObject(canvas.dc(), stockPen), pen);
    EXPECT_TRUE(DeleteObject(pen));

    // Deleting a stock object reports success but leaves it usable, as the next line checks.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
}

TEST(GdiHandles, ABitmapIsSelectedIntoOneDcAtATime) {
    MemoryCanvas canvas(2, 2);
    HDC other = CreateCompatibleDC(nullptr);
    // The canvas bitmap is already selected in the canvas DC, so a second DC gets nullptr.
    EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr);
    HBITMAP own = CreateCompatibleBitmap(other, 2, 2);
    // A bitmap of its own is accepted, and the DC's initial bitmap comes back. It is reselected
    // before the delete.
    HGDIOBJ stock = SelectObject(other, own);
    ASSERT_NE(stock, nullptr);
    SelectObject(other, stock);
    EXPECT_TRUE(DeleteObject(own));
    DeleteDC(other);
}

TEST(DcState, RestoreDcBringsBackObjectsColoursAndModes) {
    MemoryCanvas canvas(2, 2);
    HDC dc = canvas.dc();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
    SetTextColor(dc, RGB(10, 0, 0));
    SetBkMode(dc, OPAQUE);
    // SaveDC returns the new stack depth: 1, then 2.
    ASSERT_EQ(SaveDC(dc), 1);
    SelectObject(dc, pen);
    SetTextColor(dc, RGB(20, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    ASSERT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(30, 0, 0));

    EXPECT_FALSE(DeleteObject(pen));  // held by the selection and a saved state
    // -1 restores the latest save, level 2, where the text colour was 20.
    ASSERT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(20, 0, 0));
    // Restoring level 1 brings back the first state (colour 10, OPAQUE, stock pen) and also pops
    // that level, so the next restore has nothing left.
    ASSERT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(10, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(dc, -1));  // nothing left to restore
    // With the pen neither selected nor held by a saved state, it can be deleted.
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(DcState, AttributesReturnThePreviousValue) {
    MemoryCanvas canvas(1, 1);
    // The first call returns the default background colour, white.
    EXPECT_EQ(SetBkColor(canvas.dc(), RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(canvas.dc(), RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkMode(canvas.dc(), TRANSPARENT), OPAQUE);
    // 7 is not a mode: the call returns 0 and TRANSPARENT stays.
    EXPECT_EQ(SetBkMode(canvas.dc(), 7), 0);
    EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
}

TEST(DcState, ViewportOriginAndClipRectMoveAndLimitDrawing) {
    MemoryCanvas canvas(6, 6);
    HDC dc = canvas.dc();
    // With origin (2,1), logical (0,0)-(3,3) is device (2,1)-(5,4). GetClipBox reports it in
    // logical units, hence right 3.
    ASSERT_TRUE(SetViewportOrgEx(dc, 2, 1, nullptr));
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 3, 3), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 3);
    const RECT all{-10, -10, 10, 10};
    // The fill covers everything but is cut to the 3 x 3 clip: 9 black pixels in device columns 2
    // to 4 and rows 1 to 3.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(canvas.InkBounds(RGB(255, 255, 255)).left, 2);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 9);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));  // the clip stayed where it was on the device
    // Outside the clip, GetPixel returns CLR_INVALID.
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
}

TEST(Bitmaps, DescribeThemselvesAndRoundTripTheirBits) {
    // Each element is 0x00RRGGBB, so pixel 0 reads back as RGB(0x11,0x22,0x33).
    const std::uint32_t pixels[] = {0x00112233, 0x00445566, 0x00778899, 0xFFAABBCC};
    HBITMAP color = CreateBitmap(2, 2, 1, 32, pixels);
    ASSERT_NE(color, nullptr);
    BITMAP info{};
    // GetObjectW returns the number of bytes it filled, here a whole BITMAP.
    ASSERT_EQ(GetObjectW(color, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    std::uint32_t back[4] = {};
    EXPECT_EQ(GetBitmapBits(color, sizeof back, back), static_cast<LONG>(sizeof back));
    EXPECT_EQ(back[0], 0x00112233u);
    EXPECT_EQ(back[3], 0x00AABBCCu);  // the unused top byte is dropped

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, color);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x11, 0x22, 0x33));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(color);
}

TEST(Bitmaps, MonochromeBitmapsStayTwoColoured) {
    // Bits run from the high end. Row 0's 0xA0 sets x=0 and x=2 (white) and clears x=1 (black).
    // Row 1's 0x40 sets only x=1.
    const BYTE rows[] = {0xA0, 0x00, 0x40, 0x00};  // 3 x 2, rows padded to 16 bits
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, rows);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    // SetPixel returns the colour actually stored: a light colour becomes white, a dark one black.
    EXPECT_EQ(SetPixel(dc, 2, 1, RGB(200, 190, 180)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(dc, 2, 1, RGB(90, 20, 20)), RGB(0, 0, 0));
    // A bitmap compatible with a DC holding a monochrome bitmap is monochrome too.
    HBITMAP compatible = CreateCompatibleBitmap(dc, 4, 4);
    BITMAP info{};
    GetObjectW(compatible, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    SelectObject(dc, old);
    DeleteObject(compatible);
    DeleteObject(mono);
    DeleteDC(dc);
}

TEST(Bitmaps, RefuseImpossibleSizesAndFormats) {
    // Zero width, 24 bits per pixel, 100000 x 100000 and negative width are all refused with
    // nullptr.
    EXPECT_EQ(CreateBitmap(0, 4, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 24, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 5), nullptr);
}

TEST(DeviceCaps, ReportThirtyTwoBitsAndNinetySixDpi) {
    // GetDC(nullptr) gives the screen DC, which reports 32 bits per pixel and 96 dpi.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
}

}  // namespace
