/*
 * Keeps every fixed text of the plug-in as an id paired with a UTF-16 literal in a compile-time
 * table. GetStringTable hands that table and its length to the module descriptor.
 */
#include "plugin/resources/string_table.h"

namespace {

// Kept in ascending id order; the ids have gaps, so an entry's position is not its id. The drag
// feedback text takes three %s arguments and the time-status note takes two, so translations must
// keep those counts.
constexpr ModuleString kStrings[] = {
    {IDS_ALL_CATEGORIES, u"All Categories"},
    {IDS_DRAG_FEEDBACK, u"          %s (%s to %s)          "},
    {IDS_NO_SUBJECT, u"(No subject)"},
    {IDS_DUE, u"due"},
    {IDS_START, u"start"},
    {IDS_BIRTHDAY, u"Birthday"},
    {IDS_ANNIVERSARY, u"Anniversary"},
    {IDS_BIRTHDAY_AND_ANNIVERSARY, u"Bday&Anniv"},
    {IDS_TITLE_CONTENT, u"Content Selection"},
    {IDS_TITLE_COLORS, u"Color Preferences"},
    {IDS_TITLE_APPOINTMENTS, u"Appointment Options"},
    {IDS_TITLE_ABOUT, u"About..."},
    {IDS_TITLE_TIME_STATUS, u"Time Status Bar"},
    {IDS_TITLE_ICONS, u"Status Icon Display"},
    {IDS_TITLE_VIEW, u"View Options"},
    {IDS_TITLE_MORE, u"Additional Options"},
    {IDS_SCHEME_PROMPT,
     u"Tap YES if you wish to first save your current color scheme before loading another one.\n\n"
     u"Tap NO to continue without saving.\n\n"
     u"Note: This will also affect your time status-bar colors.\n"},
    {IDS_SCHEME_PROMPT_TITLE, u"Daybrite Color Scheme"},
    {IDS_WEEK_NUMBER_NOTE,
     u"Weeks start on Monday per the International Standards Organization (ISO 8601).  "
     u"The week number shown will indicate which week the currently selected day is in.\n"},
    {IDS_MINUTE, u"minute"},
    {IDS_MINUTES, u"minutes"},
    {IDS_TIME_STATUS_NOTE,
     u"This feature will use one display line in each date box to provide you with an instant reference of the "
     u"times in which your appointments are scheduled between the hours of %s and %s."},
    {IDS_NO_ITEMS, u"No tasks or appointments today"},
    {IDS_YEAR, u"yr"},
    {IDS_YEARS, u"yrs"},
    {IDS_COLOR_SCHEME, u"Color Scheme"},
    {IDS_VERSION_SUFFIX, u" "},
};

}  // namespace

// A null `count` is skipped and only the table is returned; the length comes from the array size,
// which is 27 entries here.
const ModuleString* GetStringTable(UINT* count) {
    if (count != nullptr) *count = static_cast<UINT>(sizeof(kStrings) / sizeof(kStrings[0]));
    return kStrings;
}
