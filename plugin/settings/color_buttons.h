// The colour buttons of the options pages: each owner-drawn button id stands
// for one colour field of the options working copy, and is drawn as a sample
// of that colour inside a one-pixel black frame. Pressed and focus states are
// not drawn.
#pragma once

#include "platform/controls.h"
#include "plugin/settings/settings_record.h"

enum ColorButtonId : UINT {
    IDC_COLOR_APPOINTMENT = 1009,
    IDC_COLOR_DATED_TASK = 1012,
    IDC_COLOR_BIRTHDAY = 1013,
    IDC_COLOR_ALL_DAY = 1016,
    IDC_COLOR_UNDATED_TASK = 1020,
    IDC_COLOR_DAY_TEXT_CURRENT = 1021,
    IDC_COLOR_DAY_BKGD_CURRENT = 1022,
    IDC_COLOR_MORE_CURRENT = 1023,
    IDC_COLOR_OVERDUE_TASK = 1024,
    IDC_COLOR_DAY_TEXT_OTHER = 1028,
    IDC_COLOR_DAY_BKGD_OTHER = 1029,
    IDC_COLOR_MORE_OTHER = 1030,
    IDC_COLOR_DAY_TEXT_WEEKEND = 1032,
    IDC_COLOR_DAY_BKGD_WEEKEND = 1033,
    IDC_COLOR_MORE_WEEKEND = 1034,
    IDC_COLOR_BAR_LINE = 1049,
    IDC_COLOR_BAR_ALL_DAY = 1050,
    IDC_COLOR_BAR_FREE_MORNING = 1051,
    IDC_COLOR_BAR_BUSY_MORNING = 1052,
    IDC_COLOR_BAR_FREE_AFTERNOON = 1053,
    IDC_COLOR_BAR_BUSY_AFTERNOON = 1115,
};

// The field of `record` that button `id` edits; null for any other id.
COLORREF* ColorFieldOfButton(Settings* record, UINT id);

// Draws the sample of the working copy's colour for an ODT_BUTTON item whose
// id is a colour button; does nothing for other items.
void DrawColorSample(HWND owner, const DRAWITEMSTRUCT* item);
