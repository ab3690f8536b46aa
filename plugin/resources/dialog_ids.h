// Ids of the module's dialog templates and of the options pages' controls.
// Colour buttons keep their ids in plugin/settings/color_buttons.h. Ids are
// per page, so the same number names different controls on different pages.
#pragma once

#include "platform/types.h"

enum DialogId : WORD {
    IDD_OPTIONS_HOST = 500,
    IDD_PAGE_CONTENT = 130,
    IDD_PAGE_ICONS = 512,
    IDD_PAGE_COLORS = 117,
    IDD_PAGE_APPOINTMENTS = 132,
    IDD_PAGE_VIEW = 133,
    IDD_PAGE_TIME_STATUS = 509,
    IDD_PAGE_MORE = 502,
    IDD_PAGE_ABOUT = 105,
};

// Statics without an id.
inline constexpr WORD IDC_STATIC = 65535;

enum HostDialogControlId : WORD {
    IDC_HOST_PRODUCT = 1106,
};

enum ContentControlId : WORD {
    IDC_CONTENT_APPOINTMENTS = 1002,
    IDC_CONTENT_TASKS = 1003,
    IDC_CONTENT_BIRTHDAYS = 1004,
    IDC_CONTENT_LINES = 1005,
    IDC_CONTENT_SPANNING = 1006,
    IDC_CONTENT_APPOINTMENTS_FIRST = 1015,
    IDC_CONTENT_UNDATED = 1021,
    IDC_CONTENT_HIDE_PRIVATE = 1023,
    IDC_CONTENT_OVERDUE_DUE_DATE = 1024,
    IDC_CONTENT_OVERDUE = 1026,
};

enum IconsControlId : WORD {
    IDC_ICONS_RECURRING = 1007,
    IDC_ICONS_ALL_DAY = 1016,
    IDC_ICONS_PRIORITY = 1022,
    IDC_ICONS_REMINDER = 1024,
    IDC_ICONS_PRIVATE = 1025,
    IDC_ICONS_CATEGORIES = 1026,
    IDC_ICONS_OVERDUE = 1027,
};

enum ColorsControlId : WORD {
    IDC_COLORS_SCHEMES = 1054,
};

enum AppointmentsControlId : WORD {
    IDC_APPOINTMENTS_ITALIC = 1000,
    IDC_APPOINTMENTS_STRIKETHROUGH = 1001,
    IDC_APPOINTMENTS_START = 1006,
    IDC_APPOINTMENTS_END = 1009,
    IDC_APPOINTMENTS_HALF_HOUR = 1023,
};

enum ViewControlId : WORD {
    IDC_VIEW_MINUTES = 1004,
    IDC_VIEW_AUTO_RESET = 1036,
    IDC_VIEW_AUTO_RESET_2 = 1041,
};

enum TimeStatusControlId : WORD {
    IDC_TIME_STATUS_SHOW = 1001,
    IDC_TIME_STATUS_NOTE = 1048,
};

enum MoreControlId : WORD {
    IDC_MORE_ICON_COLOR = 1042,
    IDC_MORE_WEEK_NUMBER = 1043,
    IDC_MORE_WEEK_NOTE = 1044,
};

enum AboutControlId : WORD {
    IDC_ABOUT_PRODUCT = 1017,
    IDC_ABOUT_VERSION = 1045,
    IDC_ABOUT_WEB = 1047,
};
