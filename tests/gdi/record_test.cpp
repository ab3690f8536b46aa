// The drawing record: what tests of the plug-in use to see what was drawn
// where, in which colour and font.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "support/memory_canvas.h"

namespace {

// lf{} zeroes lfFaceName, so copying the six characters of Tahoma leaves it terminated.
HFONT Tahoma(LONG height, LONG weight, BYTE italic, BYTE strikeOut) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfStrikeOut = strikeOut;
    std::u16string(u"Tahoma").copy(lf.lfFaceName, 6);
    return CreateFontIndirectW(&lf);
}

TEST(GdiRecord, LogsEachCallWithItsArgumentsAndTheDcState) {
    MemoryCanvas canvas(40, 20);
    HDC dc = canvas.dc();
    HFONT font = Tahoma(13, FW_BOLD, 1, 1);
    // The font, pen, text colour and background mode are set before recording starts, so they show
    // up only as DC state on later calls, never as calls of their own.
    HGDIOBJ oldFont = SelectObject(dc, font);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetTextColor(dc, RGB(7, 8, 9));
    SetBkMode(dc, TRANSPARENT);
    MemoryCanvas source(4, 4);

    StartGdiRecording();
    const RECT fill{1, 2, 3, 4};
    FillRect(dc, &fill, brush);
    RECT textRect{0, 0, 40, 20};
    DrawTextW(dc, u"Dentist", -1, &textRect, DT_SINGLELINE | DT_NOPREFIX);
    const POINT line[] = {{2, 19}, {38, 19}};
    Polyline(dc, line, 2);
    BitBlt(dc, 5, 6, 4, 4, source.dc(), 1, 1, SRCCOPY);
    const std::vector<GdiRecord> records = StopGdiRecording();

    // Exactly the four drawing calls between start and stop are recorded, in the order they ran.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].call, "FillRect");
    EXPECT_EQ(records[0].dc, dc);
    // bitmap is the surface selected into the DC when the call ran.
    EXPECT_EQ(records[0].bitmap, canvas.bitmap());
    EXPECT_EQ(records[0].rect.left, 1);
    EXPECT_EQ(records[0].rect.bottom, 4);
    EXPECT_EQ(records[0].brushColor, RGB(1, 2, 3));

    const GdiRecord& text = records[1];
    EXPECT_EQ(text.call, "DrawTextW");
    EXPECT_EQ(text.text, u"Dentist");
    EXPECT_EQ(text.flags, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(text.textColor, RGB(7, 8, 9));
    EXPECT_EQ(text.bkMode, TRANSPARENT);
    EXPECT_EQ(text.font.face, u"Tahoma");
    // resolvedFace is the face actually chosen for the requested one; only that there is one is
    // checked.
    EXPECT_FALSE(text.font.resolvedFace.empty());
    EXPECT_EQ(text.font.height, 13);
    EXPECT_EQ(text.font.weight, FW_BOLD);
    EXPECT_TRUE(text.font.italic);
    EXPECT_TRUE(text.font.strikeOut);

    EXPECT_EQ(records[2].call, "Polyline");
    ASSERT_EQ(records[2].points.size(), 2u);
    EXPECT_EQ(records[2].points[1].x, 38);
    EXPECT_EQ(records[2].penColor, RGB(4, 5, 6));

    EXPECT_EQ(records[3].call, "BitBlt");
    EXPECT_EQ(records[3].sourceDc, source.dc());
    EXPECT_EQ(records[3].source.x, 1);
    EXPECT_EQ(records[3].flags, SRCCOPY);
    // The destination starts at x 5 with width 4, so right is 9.
    EXPECT_EQ(records[3].rect.right, 9);

    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(font);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(GdiRecord, FiltersByDcAndStopsWhenStopped) {
    MemoryCanvas watched(4, 4);
    MemoryCanvas other(4, 4);
    const RECT r{0, 0, 1, 1};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));

    // Given a DC, recording keeps only calls on it, so the fill on other is skipped.
    StartGdiRecording(watched.dc());
    FillRect(other.dc(), &r, black);
    FillRect(watched.dc(), &r, black);
    EXPECT_TRUE(IsGdiRecording());
    // Peek returns the records without clearing them, so Stop still returns that one.
    EXPECT_EQ(PeekGdiRecording().size(), 1u);
    EXPECT_EQ(StopGdiRecording().size(), 1u);

    EXPECT_FALSE(IsGdiRecording());
    // Drawing while stopped is neither recorded nor carried into the next recording.
    FillRect(watched.dc(), &r, black);
    StartGdiRecording();
    EXPECT_TRUE(PeekGdiRecording().empty());  // a new start begins empty
    HDC stale = CreateCompatibleDC(nullptr);
    DeleteDC(stale);
    FillRect(stale, &r, black);  // failed calls are not drawing
    EXPECT_TRUE(StopGdiRecording().empty());
}

TEST(GdiRecord, DeviceRectIsWhereTheCallLandedOnItsSurface) {
    MemoryCanvas canvas(10, 10);
    // The viewport origin (3, 4) moves logical (1, 1) to device (4, 5); rect keeps the logical
    // corner and deviceRect the one on the surface.
    SetViewportOrgEx(canvas.dc(), 3, 4, nullptr);
    StartGdiRecording();
    Rectangle(canvas.dc(), 1, 1, 5, 5);
    const auto records = StopGdiRecording();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rect.left, 1);
    EXPECT_EQ(records[0].deviceRect.left, 4);
    EXPECT_EQ(records[0].deviceRect.top, 5);
}

}  // namespace
