/*
 * Maps each owner-drawn colour button id to a COLORREF field of Settings through a table of member
 * pointers. One lookup therefore serves both drawing the sample and editing the colour. Drawing
 * always reads the options working copy.
 */
#include "plugin/settings/color_buttons.h"

#include <cstddef>

#include "platform/gdi.h"
#include "platform/window.h"
#include "plugin/settings/live_settings.h"

namespace {

// Pairs a control id with a pointer to member, so the same table works on any Settings record.
struct ColorButton {
    UINT id;
    COLORREF Settings::*field;
};

constexpr ColorButton kColorButtons[] = {
    {IDC_COLOR_DAY_BKGD_CURRENT, &Settings::dayBoxBkgdCurrentDay},
    {IDC_COLOR_DAY_BKGD_OTHER, &Settings::dayBoxBkgdOtherDays},
    {IDC_COLOR_DAY_BKGD_WEEKEND, &Settings::dayBoxBkgdWeekends},
    {IDC_COLOR_DAY_TEXT_CURRENT, &Settings::dayBoxTextCurrentDay},
    {IDC_COLOR_DAY_TEXT_OTHER, &Settings::dayBoxTextOtherDays},
    {IDC_COLOR_DAY_TEXT_WEEKEND, &Settings::dayBoxTextWeekends},
    {IDC_COLOR_MORE_CURRENT, &Settings::moreItemsIconCurrentDay},
    {IDC_COLOR_MORE_OTHER, &Settings::moreItemsIconOtherDays},
    {IDC_COLOR_MORE_WEEKEND, &Settings::moreItemsIconWeekends},
    {IDC_COLOR_APPOINTMENT, &Settings::appointmentColor},
    {IDC_COLOR_ALL_DAY, &Settings::allDayAppointmentColor},
    {IDC_COLOR_DATED_TASK, &Settings::datedTaskColor},
    {IDC_COLOR_BIRTHDAY, &Settings::birthdayColor},
    {IDC_COLOR_UNDATED_TASK, &Settings::undatedTaskColor},
    {IDC_COLOR_OVERDUE_TASK, &Settings::overdueTaskColor},
    {IDC_COLOR_BAR_LINE, &Settings::statusBarLineColor},
    {IDC_COLOR_BAR_ALL_DAY, &Settings::statusBarAllDayColor},
    {IDC_COLOR_BAR_FREE_MORNING, &Settings::statusBarFreeMorningColor},
    {IDC_COLOR_BAR_BUSY_MORNING, &Settings::statusBarBusyMorningColor},
    {IDC_COLOR_BAR_FREE_AFTERNOON, &Settings::statusBarFreeAfternoonColor},
    {IDC_COLOR_BAR_BUSY_AFTERNOON, &Settings::statusBarBusyAfternoonColor},
};

}  // namespace

// Scans the table in order; for example, IDC_COLOR_BIRTHDAY (1013) yields &record->birthdayColor.
// A null record or an unlisted id gives null.
COLORREF* ColorFieldOfButton(Settings* record, UINT id) {
    if (!record) return nullptr;
    for (const ColorButton& button : kColorButtons)
        if (button.id == id) return &(record->*button.field);
    return nullptr;
}

// Fills the whole item black, then fills the rectangle shrunk by one pixel on each side with the
// colour; a 20 x 10 item gets its colour at (1,1)-(19,9). A brush is made for each paint and then
// deleted; the stock black brush is not deleted.
void DrawColorSample(HWND, const DRAWITEMSTRUCT* item) {
    if (!item || item->CtlType != ODT_BUTTON) return;
    const COLORREF* color = ColorFieldOfButton(&OptionsWorkingCopy(), item->CtlID);
    if (!color) return;
    FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner = item->rcItem;
    InflateRect(&inner, -1, -1);
    HBRUSH brush = CreateSolidBrush(*color);
    FillRect(item->hDC, &inner, brush);
    DeleteObject(brush);
}
