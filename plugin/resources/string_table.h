// The module's string table: every fixed text the plug-in shows, by id, so
// that it can be translated in one place. The module descriptor lists it.
#pragma once

#include "platform/kernel.h"

enum StringId : UINT {
    IDS_ALL_CATEGORIES = 4,        // first entry of the category menu
    IDS_DRAG_FEEDBACK = 5,         // "%s (%s to %s)" padded with ten blanks each side
    IDS_NO_SUBJECT = 7,
    IDS_DUE = 8,
    IDS_START = 9,
    IDS_BIRTHDAY = 10,
    IDS_ANNIVERSARY = 11,
    IDS_BIRTHDAY_AND_ANNIVERSARY = 12,
    IDS_TITLE_CONTENT = 13,        // options page titles
    IDS_TITLE_COLORS = 14,
    IDS_TITLE_APPOINTMENTS = 15,
    IDS_TITLE_ABOUT = 19,
    IDS_TITLE_TIME_STATUS = 20,
    IDS_TITLE_ICONS = 21,
    IDS_TITLE_VIEW = 22,
    IDS_TITLE_MORE = 23,
    IDS_SCHEME_PROMPT = 24,
    IDS_SCHEME_PROMPT_TITLE = 25,
    IDS_WEEK_NUMBER_NOTE = 26,
    IDS_MINUTE = 27,
    IDS_MINUTES = 28,
    IDS_TIME_STATUS_NOTE = 32,     // "%s" and "%s": the bar's first and last hour
    IDS_NO_ITEMS = 73,
    IDS_YEAR = 74,
    IDS_YEARS = 75,
    IDS_COLOR_SCHEME = 101,        // file dialog title and filter description
    IDS_VERSION_SUFFIX = 103,      // a single blank after "Version 3.3"
};

// The table, ordered by id; `count` receives its length.
const ModuleString* GetStringTable(UINT* count);
