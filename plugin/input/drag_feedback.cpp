/*
 * Formats the listed day's short date and the span's start and end times into the
 * IDS_DRAG_FEEDBACK text, then draws that text centred in a rounded box at fixed window
 * coordinates.
 */
#include "plugin/input/drag_feedback.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "plugin/calendar/date_math.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"

namespace {

constexpr RECT kBoxRect{1, 22, 226, 42};
// The text rectangle sits inside the box so the text stays clear of the rounded border.
constexpr RECT kTextRect{4, 24, 224, 40};
constexpr int kCornerSize = 4;
constexpr int kDateCapacity = 64;
constexpr int kTimeCapacity = 32;
constexpr int kFeedbackCapacity = 1024;

// Room for the "*" after a cut-off time text.
void FormatSpanTime(const SYSTEMTIME& time, const SYSTEMTIME& day, LPWSTR out) {
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, out, kTimeCapacity);
    if (time.wDay != day.wDay) wcscat(out, u"*");
}

}  // namespace

void DrawDragFeedback(HWND window, const SYSTEMTIME& start, const SYSTEMTIME& end, const SYSTEMTIME& day) {
    WCHAR date[kDateCapacity] = {};
    WCHAR from[kTimeCapacity + 2] = {};
    WCHAR to[kTimeCapacity + 2] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &day, nullptr, date, kDateCapacity);
    FormatSpanTime(start, day, from);
    FormatSpanTime(end, day, to);
    WCHAR text[kFeedbackCapacity];
    _snwprintf(text, kFeedbackCapacity, LoadText(IDS_DRAG_FEEDBACK), date, from, to);

    HDC dc = GetDC(window);
    // Without a device context nothing is drawn, and the text built above is dropped.
    if (!dc) return;
    RoundRect(dc, kBoxRect.left, kBoxRect.top, kBoxRect.right, kBoxRect.bottom, kCornerSize, kCornerSize);
    RECT textRect = kTextRect;
    // DT_NOPREFIX keeps an "&" in the locale's date or time text from being taken as an underline
    // marker.
    DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_NOPREFIX);
    ReleaseDC(window, dc);
}
