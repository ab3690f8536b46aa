// The picture of an open menu, drawn with the ordinary GDI calls into a
// bitmap (so the drawing record shows it) and handed over as an overlay.
#include "controls/control_look.h"
#include "controls/menu_view.h"
#include "controls/overlay_picture.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace controls {
namespace {

constexpr COLORREF kSeparator = RGB(128, 128, 128);
constexpr int kCheckLeft = 4;
// Text starts this far into each row, leaving room for the check mark.
constexpr int kCheckColumn = 16;
constexpr int kTextRightPad = 4;

// Draws with its own pen and brush and deletes them afterwards.
class Painter {
public:
    // box is the menu's screen rectangle; Local subtracts its corner to get bitmap coordinates.
    Painter(HDC dc, RECT box) : dc_(dc), box_(box) {}

    void Fill(RECT rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc_, &rect, brush);
        DeleteObject(brush);
    }
    void Frame(RECT rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FrameRect(dc_, &rect, brush);
        DeleteObject(brush);
    }
    // The previous pen is put back before the new one is deleted, so the DC never keeps a deleted
    // pen selected.
    void Lines(const POINT* points, int count, COLORREF color) {
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ previous = SelectObject(dc_, pen);
        Polyline(dc_, points, count);
        SelectObject(dc_, previous);
        DeleteObject(pen);
    }
    // Pen and brush share one colour, so the outline matches the fill.
    void Triangle(const POINT (&points)[3], COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ previousBrush = SelectObject(dc_, brush);
        HGDIOBJ previousPen = SelectObject(dc_, pen);
        Polygon(dc_, points, 3);
        SelectObject(dc_, previousPen);
        SelectObject(dc_, previousBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    // From screen coordinates to the bitmap's.
    RECT Local(RECT rect) const {
        return RECT{rect.left - box_.left, rect.top - box_.top, rect.right - box_.left, rect.bottom - box_.top};
    }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    RECT box_;
};

// A tick two pixels thick, centred in the check column.
void DrawCheckMark(Painter& painter, RECT row, COLORREF color) {
    // The tick is drawn twice, one pixel apart. With a row from 20 to 40, middle is 30, so the
    // first pass joins (left+4,29), (left+7,32) and (left+13,26), and the second pass is one pixel
    // lower.
    const int middle = (row.top + row.bottom) / 2;
    for (int thickness = 0; thickness < 2; ++thickness) {
        const int y = middle + thickness;
        const POINT tick[] = {{row.left + kCheckLeft, y - 1},
                              {row.left + kCheckLeft + 3, y + 2},
                              {row.left + kCheckLeft + 9, y - 4}};
        painter.Lines(tick, 3, color);
    }
}

void DrawEntry(Painter& painter, const MenuView& view, int index) {
    const MenuEntry& entry = view.entries[index];
    // EntryRect is in screen coordinates; Local moves it into the bitmap.
    const RECT row = painter.Local(view.EntryRect(index));
    if (entry.IsSeparator()) {
        const int y = (row.top + row.bottom) / 2;
        // Separators are a grey line inset 2 pixels at each end, and are never highlighted.
        const POINT line[] = {{row.left + 2, y}, {row.right - 2, y}};
        painter.Lines(line, 2, kSeparator);
        return;
    }
    // A disabled entry is never highlighted, even when it is the hot one.
    const bool hot = index == view.hot && entry.IsEnabled();
    if (hot) painter.Fill(row, kHighlight);
    const COLORREF color = hot ? kHighlightText : entry.IsEnabled() ? kControlText : kControlGreyText;
    if (entry.IsChecked()) DrawCheckMark(painter, row, color);
    RECT textRect{row.left + kCheckColumn, row.top, row.right - kTextRightPad, row.bottom};
    SetTextColor(painter.dc(), color);
    // The text is one line, vertically centred, and cut with an ellipsis when too long. Ampersands
    // are drawn literally.
    DrawTextW(painter.dc(), entry.text.c_str(), static_cast<int>(entry.text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DrawArrows(Painter& painter, const MenuView& view) {
    // An arrowHeight of 0 means the menu doesn't scroll, so no arrows are drawn.
    if (view.arrowHeight == 0) return;
    const int centre = (view.box.right - view.box.left) / 2;
    // The arrows sit in the middle of the strips above and below the viewport, relative to
    // box.top. With box.top 100, viewportTop 112 and arrowHeight 12, upY is 6.
    const int upY = view.viewportTop - view.box.top - view.arrowHeight / 2;
    const int downY = view.viewportTop + view.viewportHeight - view.box.top + view.arrowHeight / 2;
    const POINT up[3] = {{centre - 4, upY + 2}, {centre + 4, upY + 2}, {centre, upY - 2}};
    const POINT down[3] = {{centre - 4, downY - 2}, {centre + 4, downY - 2}, {centre, downY + 2}};
    // An arrow is greyed when the menu can't scroll that way.
    painter.Triangle(up, view.CanScrollUp() ? kControlText : kControlGreyText);
    painter.Triangle(down, view.CanScrollDown() ? kControlText : kControlGreyText);
}

void DrawPicture(HDC dc, const MenuView& view, int width, int height) {
    Painter painter(dc, view.box);
    // Face and frame cover the whole bitmap before any entry is drawn.
    painter.Fill(RECT{0, 0, width, height}, kControlFace);
    painter.Frame(RECT{0, 0, width, height}, kControlFrame);
    HFONT font = CreateMenuFont();
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    // The transparent mode keeps text from painting its own background over the highlight.
    SetBkMode(dc, TRANSPARENT);
    for (int i = view.firstVisible; i < static_cast<int>(view.entries.size()); ++i) {
        const RECT row = view.EntryRect(i);
        // Drawing stops at the first entry whose rectangle is empty, and later entries are
        // skipped.
        if (IsRectEmpty(&row)) break;
        DrawEntry(painter, view, i);
    }
    DrawArrows(painter, view);
    if (font) {
        SelectObject(dc, previousFont);
        DeleteObject(font);
    }
}

}  // namespace

gdi::Overlay DrawMenu(const MenuView& view) {
    // The lambda paints into the DC and size that DrawOverlayPicture supplies.
    return DrawOverlayPicture(view.box, [&](HDC dc, int width, int height) { DrawPicture(dc, view, width, height); });
}

}  // namespace controls
