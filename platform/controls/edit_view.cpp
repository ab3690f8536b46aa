/*
 * Draws an edit control and converts between text positions and pixels. Each entry point measures
 * with either the paint DC or its own MeasureDc holding the control's font. It takes the text area
 * from the client rectangle and treats the control as one line unless ES_MULTILINE is set. The
 * view reads EditState, and only ScrollToCaret writes it (scrollX and firstLine).
 */
#include "controls/edit_view.h"

#include <algorithm>

#include "controls/control_look.h"
#include "controls/edit_text.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace controls {
namespace {

// Pixels kept free at the left and right of the text, inside any frame.
constexpr int kMargin = 2;

bool IsMultiLine(HWND edit) { return (GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE) != 0; }

// A memory DC with the edit's font, for measuring.
class MeasureDc {
public:
    explicit MeasureDc(HWND edit) : dc_(CreateCompatibleDC(nullptr)) {
        // With no control font the DC keeps its default font and previous_ stays null, so the
        // destructor selects nothing back.
        if (dc_ && ControlFont(edit)) previous_ = SelectObject(dc_, ControlFont(edit));
    }
    ~MeasureDc() {
        if (!dc_) return;
        // The original object is selected back before DeleteDC, so the edit's font is no longer
        // selected into the DC when it is deleted.
        if (previous_) SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

int Width(HDC dc, const std::u16string& text, size_t from, size_t to) {
    // A missing DC, or an empty or reversed range, measures 0, so callers may pass equal ends.
    if (!dc || to <= from) return 0;
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str() + from, static_cast<int>(to - from), &size);
    return size.cx;
}

int LineHeightOf(HDC dc) {
    TEXTMETRICW metrics{};
    // Falls back to a fixed 13 pixels when the metrics can't be read, so callers never divide by
    // zero.
    return dc && GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0 ? metrics.tmHeight : 13;
}

RECT TextArea(HWND edit, const EditState& state) {
    RECT area{};
    GetClientRect(edit, &area);
    // The sides lose the margin plus the frame's pixel, while top and bottom lose only the frame's
    // pixel: framed, that is 3 pixels at each side and 1 pixel at top and bottom.
    const int inset = kMargin + (state.framed ? 1 : 0);
    InflateRect(&area, -inset, state.framed ? -1 : 0);
    return area;
}

size_t LineIndexOf(const std::u16string& text, size_t at) {
    // The line index is the number of LFs before `at`, so a lone CR does not start a line.
    return static_cast<size_t>(std::count(text.begin(), text.begin() + std::min(at, text.size()), u'\n'));
}

size_t StartOfLine(const std::u16string& text, size_t line) {
    size_t at = 0;
    for (size_t i = 0; i < line; ++i) {
        const size_t newline = text.find(u'\n', at);
        // Asking for a line past the last one gives the text's end.
        if (newline == std::u16string::npos) return text.size();
        at = newline + 1;
    }
    return at;
}

size_t LineCount(const std::u16string& text) { return LineIndexOf(text, text.size()) + 1; }

// The line's top in client coordinates.
int LineTop(HWND edit, const EditState& state, RECT area, int lineHeight, size_t line) {
    // Centred: an area 20 pixels high with 13-pixel lines puts the top 3 pixels down.
    if (!IsMultiLine(edit)) return area.top + (area.bottom - area.top - lineHeight) / 2;
    return area.top + static_cast<int>(line - std::min(line, state.firstLine)) * lineHeight -
           (line < state.firstLine ? lineHeight : 0);
}

// Integer division drops a partly shown bottom row, and the floor of 1 still counts one line in an
// area shorter than a line.
int VisibleLines(RECT area, int lineHeight) { return std::max(1, static_cast<int>((area.bottom - area.top) / lineHeight)); }

void FillArea(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

struct LinePainter {
    HDC dc;
    RECT area;
    int lineHeight;
    int scrollX;
    COLORREF textColor;

    void Segment(const std::u16string& text, size_t lineFrom, size_t from, size_t to, int top, bool selected) {
        if (to <= from) return;
        // A segment's x is the width of its line up to `from`, shifted left by the scroll.
        const int x = area.left - scrollX + Width(dc, text, lineFrom, from);
        if (selected) {
            RECT band{x, top, x + Width(dc, text, from, to), top + lineHeight};
            // The highlight is clipped to the text area so it never covers the margins or the
            // frame.
            IntersectRect(&band, &band, &area);
            FillArea(dc, band, kHighlight);
        }
        SetTextColor(dc, selected ? kHighlightText : textColor);
        ExtTextOutW(dc, x, top, ETO_CLIPPED, &area, text.c_str() + from, static_cast<UINT>(to - from), nullptr);
    }
};

}  // namespace

int LineWidth(HWND edit, const std::u16string& text, size_t at) {
    MeasureDc measure(edit);
    const size_t start = IsMultiLine(edit) ? LineStart(text, at) : 0;
    const size_t end = IsMultiLine(edit) ? LineEnd(text, at) : text.size();
    return Width(measure.dc(), text, start, end);
}

int TextAreaWidth(HWND edit, const EditState& state) {
    const RECT area = TextArea(edit, state);
    return std::max(0, static_cast<int>(area.right - area.left));
}

void DrawEdit(HWND edit, HDC dc, const EditState& state, const std::u16string& text) {
    RECT client{};
    GetClientRect(edit, &client);
    FillArea(dc, client, kControlFace);
    if (state.framed) {
        HBRUSH frame = CreateSolidBrush(kControlFrame);
        FrameRect(dc, &client, frame);
        DeleteObject(frame);
    }
    SetBkMode(dc, TRANSPARENT);
    const RECT area = TextArea(edit, state);
    const int lineHeight = LineHeightOf(dc);
    const bool multiLine = IsMultiLine(edit);
    LinePainter painter{dc, area, lineHeight, state.scrollX,
                        IsWindowEnabled(edit) ? kControlText : kControlGreyText};
    const size_t first = multiLine ? state.firstLine : 0;
    // One line beyond the visible count is drawn so a partly shown bottom line appears, but no
    // more lines than the text holds.
    const size_t last = multiLine ? std::min(LineCount(text), first + VisibleLines(area, lineHeight) + 1) : 1;
    const bool showSelection = state.HasSelection() && GetFocus() == edit;
    for (size_t line = first; line < last; ++line) {
        const size_t from = multiLine ? StartOfLine(text, line) : 0;
        const size_t to = multiLine ? LineEnd(text, from) : text.size();
        const int top = LineTop(edit, state, area, lineHeight, line);
        // Clamps the selection to this line: for a line spanning 10..20 and a selection of 5..15,
        // 10..15 is highlighted. Without a shown selection both ends are `to`, so the first
        // segment draws the whole line.
        const size_t selFrom = showSelection ? std::clamp(state.Start(), from, to) : to;
        const size_t selTo = showSelection ? std::clamp(state.End(), from, to) : to;
        painter.Segment(text, from, from, selFrom, top, false);
        painter.Segment(text, from, selFrom, selTo, top, true);
        painter.Segment(text, from, selTo, to, top, false);
    }
    if (GetFocus() != edit) return;
    const size_t caretLine = multiLine ? LineIndexOf(text, state.caret) : 0;
    // The caret is drawn only when its line is inside the visible rows.
    if (multiLine && (caretLine < first || caretLine >= first + VisibleLines(area, lineHeight))) return;
    const size_t lineFrom = multiLine ? LineStart(text, state.caret) : 0;
    const int x = area.left - state.scrollX + Width(dc, text, lineFrom, state.caret);
    const int top = LineTop(edit, state, area, lineHeight, caretLine);
    // A caret past the right edge is pinned 1 pixel inside it, and the caret is always a 1-pixel
    // bar.
    RECT caret{std::clamp(x, static_cast<int>(area.left), static_cast<int>(area.right) - 1), top, 0, top + lineHeight};
    caret.right = caret.left + 1;
    IntersectRect(&caret, &caret, &client);
    FillArea(dc, caret, kControlText);
}

size_t EditPositionAt(HWND edit, const EditState& state, const std::u16string& text, POINT point) {
    MeasureDc measure(edit);
    const RECT area = TextArea(edit, state);
    const int lineHeight = LineHeightOf(measure.dc());
    size_t from = 0;
    size_t to = text.size();
    if (IsMultiLine(edit)) {
        // A point above the area counts as the row before firstLine, and the max below keeps that
        // line from going below 0.
        const int row = point.y < area.top ? -1 : static_cast<int>((point.y - area.top) / lineHeight);
        const long line = std::max<long>(0, static_cast<long>(state.firstLine) + row);
        // Points below the text land on its last line.
        from = StartOfLine(text, std::min<size_t>(static_cast<size_t>(line), LineCount(text) - 1));
        to = LineEnd(text, from);
    }
    const int x = point.x - area.left + state.scrollX;
    size_t best = from;
    // The line's start competes at distance |x|, and the strict < below keeps the earlier of two
    // equally near stops.
    int bestDistance = std::abs(x);
    // The at > from test ends the loop at once when `from` is the text's end, where NextStop does
    // not advance.
    for (size_t at = NextStop(text, from); at <= to && at > from; at = NextStop(text, at)) {
        const int distance = std::abs(Width(measure.dc(), text, from, at) - x);
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
        if (at == to) break;
    }
    return best;
}

void ScrollToCaret(HWND edit, EditState& state, const std::u16string& text) {
    MeasureDc measure(edit);
    const RECT area = TextArea(edit, state);
    const int width = std::max(1, static_cast<int>(area.right - area.left));
    const bool multiLine = IsMultiLine(edit);
    const size_t lineFrom = multiLine ? LineStart(text, state.caret) : 0;
    const int caretX = Width(measure.dc(), text, lineFrom, state.caret);
    if (caretX < state.scrollX) state.scrollX = caretX;
    // Keeps the caret within scrollX .. scrollX + width - 1: with width 100, caretX 250 and
    // scrollX 0, scrollX becomes 151.
    if (caretX > state.scrollX + width - 1) state.scrollX = caretX - width + 1;
    // Text that shrank scrolls back, so nothing is left empty at the right.
    const int lineWidth = Width(measure.dc(), text, lineFrom, multiLine ? LineEnd(text, lineFrom) : text.size());
    state.scrollX = std::max(0, std::min(state.scrollX, std::max(caretX - width + 1, lineWidth - width + 1)));
    if (!multiLine) return;
    const size_t line = LineIndexOf(text, state.caret);
    const auto visible = static_cast<size_t>(VisibleLines(area, LineHeightOf(measure.dc())));
    if (line < state.firstLine) state.firstLine = line;
    if (line >= state.firstLine + visible) state.firstLine = line - visible + 1;
}

}  // namespace controls
