// The header row is painted straight onto the window over the host's own
// background, so it matches the rest of the Today screen; text is drawn
// transparently in the host's text colour.
#include "plugin/render/header.h"

#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "platform/today.h"
#include "platform/window.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/locale_text.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/render/fonts.h"
#include "plugin/render/icons.h"
#include "plugin/render/layout.h"
#include "plugin/render/paint_item.h"
#include "plugin/settings/live_settings.h"

namespace {

// This name is shown instead of the date when the selected day is today.
constexpr WCHAR kPlugInName[] = u"Daybrite";
// The buffer size is in characters; GetDateFormatW receives the same count.
constexpr int kDateTextChars = 64;
// Digits are centred and unclipped, so a wide digit may spill out of its 5-pixel column.
constexpr UINT kWeekDigitFlags = DT_CENTER | DT_NOCLIP | DT_NOPREFIX;
constexpr UINT kNameFlags = DT_SINGLELINE | DT_NOPREFIX;
// Dates are centred, while the name (kNameFlags) is drawn left-aligned in the same rectangle.
constexpr UINT kDateFlags = DT_SINGLELINE | DT_NOPREFIX | DT_CENTER;

void DrawHostBackground(HWND window, HDC dc) {
    // The host fills the header strip with its own watermark: the full screen width plus one, by
    // kHeaderHeight. The request goes to the parent, which is the Today host.
    TODAYDRAWWATERMARKINFO info{dc, RECT{0, 0, GetSystemMetrics(SM_CXSCREEN) + 1, kHeaderHeight}, window};
    SendMessageW(GetParent(window), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
}

void DrawImage(HIMAGELIST list, int image, const RECT& at, HDC dc) {
    ImageList_Draw(list, image, dc, at.left, at.top, ILD_TRANSPARENT);
}

void DrawHeaderImages(HDC dc) {
    HIMAGELIST list = HeaderImageList();
    if (!list) return;
    DrawImage(list, kHeaderLogo, LogoRect(), dc);
    DrawImage(list, kHeaderNewAppointment, HeaderButtonRect(kNewAppointmentButton), dc);
    DrawImage(list, kHeaderNewTask, HeaderButtonRect(kNewTaskButton), dc);
    DrawImage(list, kHeaderToday, HeaderButtonRect(kTodayButton), dc);
    // The category button shows one of two images depending on whether a filter is active.
    DrawImage(list, FilterActive() ? kHeaderFilterOn : kHeaderFilterOff, HeaderButtonRect(kCategoryButton), dc);
    DrawImage(list, kHeaderPreviousDay, HeaderButtonRect(kPreviousDayButton), dc);
    DrawImage(list, kHeaderNextDay, HeaderButtonRect(kNextDayButton), dc);
}

void DrawDigit(HDC dc, int digit, RECT rect) {
    WCHAR text[12];
    // Twelve characters hold any int printed with %d.
    _snwprintf(text, 12, u"%d", digit);
    DrawTextW(dc, text, -1, &rect, kWeekDigitFlags);
}

// Two stacked digits fit the narrow column beside the logo.
void DrawWeekNumber(HDC dc) {
    SYSTEMTIME selected{};
    GetSelectedDate(&selected);
    const int week = IsoWeekNumber(&selected);
    // Week 37 gives tens 3 and units 7, drawn as two stacked digits. Week 5 gives tens 0, so only
    // the 5 is drawn, in the taller rectangle.
    const int tens = week / 10;
    const int units = week - 10 * tens;
    // SaveDC and RestoreDC undo the font, background mode and text colour changes, leaving the
    // caller's DC as it was.
    const int saved = SaveDC(dc);
    // This is the 11-pixel bold font. Before CreateFonts it is null, and the DC's current font is
    // used.
    if (HFONT font = GetFont(5, 1)) SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWeekNumberColor);
    if (tens != 0) {
        DrawDigit(dc, tens, RECT{21, 1, 26, 10});
        DrawDigit(dc, units, RECT{21, 9, 26, 19});
    } else {
        DrawDigit(dc, units, RECT{21, 5, 26, 19});
    }
    RestoreDC(dc, saved);
}

void DrawDateText(HWND window, HDC dc) {
    SYSTEMTIME selected{}, now{};
    GetSelectedDate(&selected);
    GetLocalTime(&now);
    WCHAR text[kDateTextChars] = {};
    UINT flags = kDateFlags;
    // Only the day part is compared with the local time, so any time on today's date shows the
    // name. Other days are formatted with the user locale and BuildDatePicture's picture.
    if (IsSameDay(&selected, &now)) {
        wcscpy(text, kPlugInName);
        flags = kNameFlags;
    } else {
        GetDateFormatW(LOCALE_USER_DEFAULT, 0, &selected, BuildDatePicture(), text, kDateTextChars);
    }
    // The text colour comes from the host so the date matches the rest of the Today screen.
    const COLORREF colour =
        static_cast<COLORREF>(SendMessageW(GetParent(window), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
    const int saved = SaveDC(dc);
    SelectObject(dc, GetHeaderFont());
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    RECT rect = DateTextRect();
    DrawTextW(dc, text, -1, &rect, flags);
    RestoreDC(dc, saved);
}

}  // namespace

void PaintHeader(HWND window, HDC windowDc) {
    // The background has to come first, because the images and text that follow are drawn
    // transparently over it.
    DrawHostBackground(window, windowDc);
    DrawHeaderImages(windowDc);
    if (ShowWeekNumber()) DrawWeekNumber(windowDc);
    DrawDateText(window, windowDc);
}
