// The visible lines, one row each. A row's icons come first, from its left
// edge; each icon narrows what is left for the text, which is then cut with
// ".." to fit. Every drawn line remembers the rectangle it covers, icons and
// text, as its tap target.
#include "plugin/render/agenda_lines.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "plugin/calendar/date_math.h"
#include "plugin/render/agenda_paint.h"
#include "plugin/render/agenda_surface.h"
#include "plugin/render/category_images.h"
#include "plugin/render/colors.h"
#include "plugin/render/fonts.h"
#include "plugin/render/icons.h"
#include "plugin/render/truncate.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/live_settings.h"

namespace {

// Lies above and left of the surface. A line not drawn in this pass gets it, so a tap cannot land
// on that line.
constexpr RECT kOffSurface{-2, -2, -1, -1};
constexpr int kJoinedTextChars = 128 + 16 + 2;

// One row being drawn: where the next icon or text goes and how much room
// is left for the text.
struct Row {
    HDC dc;
    RECT rect;
    // Pixels left for the text; starts at the row's right edge and shrinks as icons are drawn.
    int maxWidth;

    void Advance(int pixels) {
        rect.left += pixels;
        maxWidth -= pixels;
    }
    void Icon(int icon, int style) { Advance(DrawStatusIcon(icon, style, dc, rect.left, rect.top)); }
    // Truncates and draws; returns the width drawn.
    int Text(LPCWSTR text, HFONT font, int width, UINT flags) {
        WCHAR fitted[kTruncateBufferChars];
        if (font) SelectObject(dc, font);
        // Returns the pixel width of the fitted text, which sets the right edge of the tap
        // rectangle in Finish.
        const int drawn = TruncateToWidth(text, dc, font, width, TruncateMark::Append, fitted);
        DrawTextW(dc, fitted, -1, &rect, flags);
        return drawn;
    }
    void Finish(AgendaLine* line, int textWidth) const {
        // The left edge is always 1, so the tap target takes in the icons; the right edge ends
        // where the text does.
        line->rect = RECT{1, rect.top, rect.left + textWidth, rect.bottom};
    }
};

// Reminder, private and category marks, in that order, after any others;
// `withRecurring` puts the recurring mark before them.
void DrawMarks(Row& row, const AgendaLine& line, int style, bool withRecurring) {
    if (withRecurring && IconRecurring() && line.isRecurring) row.Icon(kIconRecurring, style);
    if (IconReminder() && line.reminderSet) row.Icon(kIconReminder, style);
    if (IconPrivate() && line.isPrivate) row.Icon(kIconPrivate, style);
    if (IconCategories()) row.Advance(DrawCategoryImages(line.categoryIndexes, row.dc, row.rect.left, row.rect.top));
}

int PastFontStyle() {
    // Italic with strikethrough gives style 4, italic alone 2, strikethrough alone 3, and neither
    // gives 0, which keeps the normal font.
    if (PastItalic()) return PastStrikethrough() ? 4 : 2;
    return PastStrikethrough() ? 3 : 0;
}

// The appointment's end is earlier today than now.
bool EndedEarlierToday(const AgendaLine& line) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Compares minutes since midnight: an end at 14:30 counts as past from 14:31 on, and an end on
    // another day never does.
    return IsSameDay(&line.end, &now) && now.wHour * 60 + now.wMinute > line.end.wHour * 60 + line.end.wMinute;
}

HFONT AppointmentFont(const AgendaLine& line, HFONT normal) {
    const int style = PastFontStyle();
    if (style == 0 || !EndedEarlierToday(line)) return normal;
    return GetFont(1, style);
}

void DrawTask(Row& row, AgendaLine* line, const AgendaList& list) {
    // An undated task never takes the overdue colours, and a dated one takes them only when the
    // overdue icon setting is on.
    int colour = kColorDatedTask, style = kStyleDatedTask;
    if (line->undated) {
        colour = kColorUndatedTask;
        style = kStyleUndatedTask;
    } else if (line->overdue && IconOverdueTask()) {
        colour = kColorOverdueTask;
        style = kStyleOverdueTask;
    }
    SetTextColor(row.dc, GetColor(colour));
    if (style == kStyleOverdueTask) row.Icon(kIconOverdue, style);
    if (IconTaskPriority()) {
        // flag 0 draws the low-importance icon and flag 2 the high one; any other value draws
        // neither.
        if (line->flag == 0) row.Icon(kIconLowImportance, style);
        else if (line->flag == 2) row.Icon(kIconHighImportance, style);
    }
    DrawMarks(row, *line, style, true);
    row.Finish(line, row.Text(line->text, list.normalFont, row.maxWidth, DT_NOPREFIX));
}

void DrawAllDayAppointment(Row& row, AgendaLine* line, const AgendaList& list) {
    SetTextColor(row.dc, GetColor(kColorAllDayAppointment));
    if (IconAllDay()) row.Icon(kIconAllDay, kStyleAllDay);
    DrawMarks(row, *line, kStyleAllDay, true);
    HFONT font = list.scrollable ? list.boldFont : list.normalFont;
    const int width = row.Text(line->text, font, row.maxWidth - 1, DT_CENTER | DT_NOPREFIX);
    const LONG w = list.surfaceRight;
    // The right edge assumes the text is centred in the surface and stays inside the last column.
    // With surfaceRight 240, a 100-pixel text ends at 170 and a 500-pixel one at 239.
    line->rect = RECT{1, row.rect.top, std::min<LONG>(w / 2 + width / 2, w - 1), row.rect.bottom};
}

void DrawTimedAppointment(Row& row, AgendaLine* line, const AgendaList& list) {
    SetTextColor(row.dc, GetColor(kColorAppointment));
    DrawMarks(row, *line, kStyleAppointment, true);
    row.Finish(line, row.Text(line->text, AppointmentFont(*line, list.normalFont), row.maxWidth, DT_NOPREFIX));
}

// Runs over the day's edge: the time and an arrow say which edge.
void DrawSpanningAppointment(Row& row, AgendaLine* line, const AgendaList& list) {
    SetTextColor(row.dc, GetColor(kColorAppointment));
    DrawMarks(row, *line, kStyleAppointment, false);
    HFONT font = list.normalFont;
    WCHAR joined[kJoinedTextChars];
    LPCWSTR text = joined;
    _snwprintf(joined, kJoinedTextChars, u"%s %s", line->timeText, line->text);
    switch (line->dayPart) {
    // Starts on this day and runs past it: the time is drawn alone, then the start arrow, then the
    // bare text.
    case -1: {
        if (font) SelectObject(row.dc, font);
        SIZE time{};
        GetTextExtentPoint32W(row.dc, line->timeText, lstrlenW(line->timeText), &time);
        DrawTextW(row.dc, line->timeText, -1, &row.rect, DT_NOPREFIX);
        row.Advance(time.cx);
        row.Icon(kIconStartsArrow, kStyleAppointment);
        text = line->text;
        break;
    }
    case 0: row.Icon(kIconWholeDayArrow, kStyleAppointment); break;
    case 1:
        // Ends on this day, so the end may already be past and the past-item font can apply.
        row.Icon(kIconEndsArrow, kStyleAppointment);
        font = AppointmentFont(*line, font);
        break;
    default: text = line->text; break;
    }
    row.Finish(line, row.Text(text, font, row.maxWidth, DT_NOPREFIX));
}

void DrawLine(Row& row, AgendaLine* line, const AgendaList& list) {
    switch (line->kind) {
    case kLineTask: DrawTask(row, line, list); break;
    case kLineAppointment:
        // A nonzero flag wins over continues: an appointment with both set is drawn as all-day.
        if (line->flag) DrawAllDayAppointment(row, line, list);
        else if (line->continues) DrawSpanningAppointment(row, line, list);
        else DrawTimedAppointment(row, line, list);
        break;
    case kLineContact:
        SetTextColor(row.dc, GetColor(kColorBirthday));
        row.Finish(line, row.Text(line->text, list.normalFont, row.maxWidth, DT_NOPREFIX));
        break;
    default: line->rect = kOffSurface; break;
    }
}

void DrawNoItemsText(const AgendaList& list) {
    SetTextColor(list.memoryDc, GetColor(kColorAppointment));
    if (list.normalFont) SelectObject(list.memoryDc, list.normalFont);
    // One line high across the surface, two pixels short of the right edge; DT_WORDBREAK wraps a
    // long message.
    RECT rect{1, 0, list.surfaceRight - 2, list.lineHeight};
    DrawTextW(list.memoryDc, LoadText(IDS_NO_ITEMS), -1, &rect, DT_NOPREFIX | DT_WORDBREAK);
}

// The colour under the item, for whatever draws opaquely on the lines.
COLORREF ItemBackground(HWND window) {
    // Samples the window's pixel at (1,1). The colour is white when no DC can be had or when the
    // pixel cannot be read.
    HDC dc = GetDC(window);
    if (!dc) return 0xFFFFFF;
    const COLORREF colour = GetPixel(dc, 1, 1);
    ReleaseDC(window, dc);
    return colour == CLR_INVALID ? 0xFFFFFF : colour;
}

}  // namespace

void DrawAgendaLines(AgendaList* list, int visible) {
    HDC dc = list->memoryDc;
    if (!dc) return;
    const int saved = SaveDC(dc);
    SetBkColor(dc, ItemBackground(list->window));
    SetBkMode(dc, TRANSPARENT);

    const LONG n = std::clamp<LONG>(list->lineCount, 0, MaxAgendaLines);
    LONG s = 0;
    if (list->scrollable) {
        // In a scrolled list, topLine -1 means start at the top; any other value is kept within 0
        // to n. E.g. 12 lines and topLine 20 give s = 12, and nothing is drawn.
        if (list->topLine != -1) s = std::clamp<LONG>(list->topLine, 0, n);
        // Scrolled lists move every line off the surface first, so lines scrolled out of view keep
        // no tap target.
        for (LONG i = 0; i < n; ++i)
            if (list->lines[i]) list->lines[i]->rect = kOffSurface;
    }
    const LONG last = std::min<LONG>(s + std::max(visible, 0), n);
    if (n == 0 && ShowNoItemsText()) DrawNoItemsText(*list);

    // Passed to AgendaRowRect. It is true when a scrolled list has lines above the top or more
    // lines than rows.
    const bool arrows = list->scrollable && (s > 0 || n > visible);
    // i walks the lines and r the rows from the top; a null line still uses up its row.
    for (LONG i = s, r = 0; i < last; ++i, ++r) {
        AgendaLine* line = list->lines[i];
        if (!line) continue;
        Row row{dc, AgendaRowRect(*list, static_cast<int>(r), arrows), 0};
        row.maxWidth = row.rect.right;
        DrawLine(row, line, *list);
    }
    RestoreDC(dc, saved);
}
