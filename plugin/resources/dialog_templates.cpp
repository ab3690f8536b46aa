/*
 * Builds the module's dialog templates as constant tables. Small helper functions turn text, id,
 * style and placement into control entries. Page wraps each options page's entries into a template
 * that shares one style, width and font and adds a caption, while the host template is assembled
 * directly. kDialogs pairs every template with its dialog id, and ModuleDialogs hands out that
 * table with its length. The tables are const globals, so callers can only read them.
 */
#include "plugin/resources/dialog_templates.h"

#include <iterator>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/resource_ids.h"
#include "plugin/settings/color_buttons.h"

namespace {

constexpr DWORD kHostStyle = 0x80800040;  // popup, border, dialog font
constexpr DWORD kPageStyle = 0x48c00240;  // child, disabled, caption, dialog font
// Control styles shared by the helpers below. Every one is a visible child. Only the interactive
// ones (check box, owner-draw, push button, list) take WS_TABSTOP, so the Tab key skips plain text
// and pictures.
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kCentred = WS_CHILD | WS_VISIBLE | SS_CENTER;
constexpr DWORD kBitmap = WS_CHILD | WS_VISIBLE | SS_BITMAP;
constexpr DWORD kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kColorButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// CBS_DROPDOWNLIST makes a list the user can only pick from, with no edit field. WS_VSCROLL lets a
// long drop-down list scroll.
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
// Every template, the host and all pages, names this face and size, so all controls are laid out
// with the same font.
constexpr WCHAR kFont[] = u"Tahoma";
constexpr WORD kFontPoints = 8;

constexpr LPCWSTR kStaticClass = u"static";
constexpr LPCWSTR kButtonClass = u"button";
constexpr LPCWSTR kComboClass = u"combobox";

// Label and Centred default to IDC_STATIC, the shared id for statics that nothing needs to find.
// Passing a real id makes the static addressable, as with the product, version and note texts
// below.
constexpr DialogItemTemplate Label(LPCWSTR text, short x, short y, short cx, short cy, WORD id = IDC_STATIC) {
    return {kStaticClass, text, id, kText, x, y, cx, cy, 0};
}
constexpr DialogItemTemplate Centred(LPCWSTR text, short x, short y, short cx, short cy, WORD id = IDC_STATIC) {
    return {kStaticClass, text, id, kCentred, x, y, cx, cy, 0};
}
// A picture carries its bitmap resource id in the last field and has no text. Every other helper
// leaves that field at 0.
constexpr DialogItemTemplate Picture(WORD bitmap, short x, short y, short cx, short cy) {
    return {kStaticClass, nullptr, IDC_STATIC, kBitmap, x, y, cx, cy, bitmap};
}
constexpr DialogItemTemplate Check(WORD id, LPCWSTR text, short x, short y, short cx, short cy) {
    return {kButtonClass, text, id, kCheck, x, y, cx, cy, 0};
}
// Colour swatches are owner-drawn buttons with no text and one fixed 25 by 8 size, so only their
// id and position vary. With BS_OWNERDRAW, the parent window draws their face.
constexpr DialogItemTemplate Swatch(WORD id, short x, short y) {
    return {kButtonClass, u"", id, kColorButton, x, y, 25, 8, 0};
}
// For a drop-down list, the template height is the height of the opened list, not of the closed
// box. So a height of 117 gives the list room for many entries while the closed control stays one
// line tall.
constexpr DialogItemTemplate List(WORD id, short x, short y, short cx, short cy) {
    return {kComboClass, nullptr, id, kList, x, y, cx, cy, 0};
}

// Of the three centred statics, only the first has an id. Its embedded \n breaks split it into
// three text lines within its 28-unit height.
const DialogItemTemplate kHostItems[] = {
    Centred(u"Quillmark Daybrite Plug-In\nfor the Today screen\nVersion 3.2", 4, 24, 152, 28, IDC_HOST_PRODUCT),
    Centred(u"Copyright \u00A9 Quillmark, Inc.\nAll rights reserved.", 4, 64, 152, 20),
    Centred(u"Tap OK to close.", 4, 150, 152, 10),
};

// In button and static text, a single & marks the next character as the keyboard mnemonic. So &&
// is how a literal ampersand is shown, as in the birthdays check box.
const DialogItemTemplate kContentItems[] = {
    Label(u"Lines/items to display on Today page:", 2, 4, 124, 8),
    List(IDC_CONTENT_LINES, 128, 2, 30, 117),
    Label(u"Pocket Outlook items to display...", 2, 19, 142, 8),
    Check(IDC_CONTENT_APPOINTMENTS, u"Today's Appointments", 18, 30, 87, 10),
    Check(IDC_CONTENT_TASKS, u"Today's Tasks", 18, 40, 98, 10),
    Check(IDC_CONTENT_BIRTHDAYS, u"Contact Birthdays && Anniversaries", 18, 50, 138, 10),
    Check(IDC_CONTENT_APPOINTMENTS_FIRST, u"Show appointments first", 18, 60, 110, 10),
    Label(u"Also include...", 2, 73, 70, 8),
    Check(IDC_CONTENT_SPANNING, u"Tasks that span today", 18, 84, 129, 10),
    Check(IDC_CONTENT_OVERDUE, u"Overdue Tasks", 18, 94, 65, 10),
    Check(IDC_CONTENT_UNDATED, u"Undated Tasks", 18, 104, 65, 10),
    Check(IDC_CONTENT_HIDE_PRIVATE, u"Hide all private Tasks && Appointments", 18, 114, 141, 10),
    Check(IDC_CONTENT_OVERDUE_DUE_DATE, u"Show due date for overdue Tasks", 18, 124, 141, 10),
};

// Each status-icon row pairs a 7 by 7 picture, placed one unit below the check box's top, with its
// check box. Rows step down by 10 units.
const DialogItemTemplate kIconsItems[] = {
    Label(u"Display the following status icons...", 5, 4, 135, 8),
    Picture(IDB_OPTION_ALL_DAY, 38, 19, 7, 7),
    Check(IDC_ICONS_ALL_DAY, u"All-day appointment", 49, 18, 80, 10),
    Picture(IDB_OPTION_PRIORITY, 38, 29, 7, 7),
    Check(IDC_ICONS_PRIORITY, u"Task priority", 49, 28, 55, 10),
    Picture(IDB_OPTION_RECURRING, 38, 39, 7, 7),
    Check(IDC_ICONS_RECURRING, u"Recurring", 49, 38, 59, 10),
    Picture(IDB_OPTION_REMINDER, 38, 49, 7, 7),
    Check(IDC_ICONS_REMINDER, u"Reminder", 49, 48, 46, 10),
    Picture(IDB_OPTION_PRIVATE, 38, 59, 7, 7),
    Check(IDC_ICONS_PRIVATE, u"Private", 49, 58, 49, 10),
    Picture(IDB_OPTION_OVERDUE, 38, 69, 7, 7),
    Check(IDC_ICONS_OVERDUE, u"Overdue task", 49, 68, 66, 10),
    Picture(IDB_OPTION_CATEGORIES, 38, 79, 7, 7),
    Check(IDC_ICONS_CATEGORIES, u"Categories", 49, 78, 53, 10),
    Label(u"Please refer to the Daybrite user's guide on your host PC for information on creating and using "
          u"images for your appointment and task categories.",
          13, 93, 136, 42),
};

// A grid with one row per colour and three columns (current day, other days, weekends). The
// swatches share x positions 63, 96 and 129, so each column sits under its centred heading. The
// Schemes push button is written out in full because no helper makes push buttons.
const DialogItemTemplate kColorsItems[] = {
    {kButtonClass, u"Schemes...", IDC_COLORS_SCHEMES, kPush, 6, 4, 43, 13, 0},
    Centred(u"Current\nday", 62, 2, 27, 17),
    Centred(u"Other\ndays", 94, 2, 29, 17),
    Centred(u"Week-\nends", 126, 2, 31, 17),
    Label(u"Day # box bkgd", 4, 23, 57, 8),
    Swatch(IDC_COLOR_DAY_BKGD_CURRENT, 63, 23),
    Swatch(IDC_COLOR_DAY_BKGD_OTHER, 96, 23),
    Swatch(IDC_COLOR_DAY_BKGD_WEEKEND, 129, 23),
    Label(u"Day # box text", 4, 33, 57, 8),
    Swatch(IDC_COLOR_DAY_TEXT_CURRENT, 63, 33),
    Swatch(IDC_COLOR_DAY_TEXT_OTHER, 96, 33),
    Swatch(IDC_COLOR_DAY_TEXT_WEEKEND, 129, 33),
    Label(u"More items icon", 4, 43, 57, 8),
    Swatch(IDC_COLOR_MORE_CURRENT, 63, 43),
    Swatch(IDC_COLOR_MORE_OTHER, 96, 43),
    Swatch(IDC_COLOR_MORE_WEEKEND, 129, 43),
    Centred(u"Pocket Outlook item colors", 6, 59, 147, 8),
    Label(u"Appointments", 4, 69, 122, 8),
    Swatch(IDC_COLOR_APPOINTMENT, 129, 69),
    Label(u"All-day appointments", 4, 79, 122, 8),
    Swatch(IDC_COLOR_ALL_DAY, 129, 79),
    Label(u"Dated tasks", 4, 89, 122, 8),
    Swatch(IDC_COLOR_DATED_TASK, 129, 89),
    Label(u"Contact birthdays && anniversaries", 4, 99, 122, 8),
    Swatch(IDC_COLOR_BIRTHDAY, 129, 99),
    Label(u"Overdue tasks", 4, 109, 122, 8),
    Swatch(IDC_COLOR_OVERDUE_TASK, 129, 109),
    Label(u"Undated tasks", 4, 119, 122, 8),
    Swatch(IDC_COLOR_UNDATED_TASK, 129, 119),
};

// The start and end lists share one row, and each label sits two units below its list's top, the
// same offset the Content page uses for its lines list.
const DialogItemTemplate kAppointmentsItems[] = {
    Label(u"When creating a new appointment with the drag && drop feature, limit the range of selectable hours "
          u"to...",
          2, 4, 152, 25),
    Label(u"Start:", 2, 34, 22, 8),
    List(IDC_APPOINTMENTS_START, 25, 32, 54, 117),
    Label(u"End:", 84, 34, 17, 8),
    List(IDC_APPOINTMENTS_END, 102, 32, 54, 117),
    Check(IDC_APPOINTMENTS_HALF_HOUR, u"Allow creation on half-hour times.", 18, 48, 123, 10),
    Label(u"Tip: Including fewer hours in the range will make start && end time selection by stylus easier.", 2,
          62, 157, 17),
    Label(u"You may always edit the appointment after creation if the time range you have selected is too "
          u"limiting for the particular appointment you are creating.",
          2, 80, 157, 32),
    Label(u"Style for past appointments (current day only):", 2, 114, 158, 8),
    Check(IDC_APPOINTMENTS_ITALIC, u"Italic", 33, 124, 31, 10),
    Check(IDC_APPOINTMENTS_STRIKETHROUGH, u"Strikethrough", 67, 124, 59, 10),
};

// The check box's text continues on the following label, indented to x 14 past the box. That label
// has its own id rather than IDC_STATIC.
const DialogItemTemplate kViewItems[] = {
    Check(IDC_VIEW_AUTO_RESET, u"After a period of inactivity, automatically", 2, 2, 147, 10),
    Label(u"reset the selected day to today.", 14, 11, 130, 8, IDC_VIEW_AUTO_RESET_2),
    Label(u"Period of inactivity:", 2, 25, 64, 8),
    List(IDC_VIEW_MINUTES, 69, 23, 88, 97),
    Label(u"Enabling this feature will allow the Daybrite plug-in to automatically return to today's agenda "
          u"after your selected period of inactivity.",
          2, 40, 156, 39),
};

// The note under the check box starts empty but has an id, so code can reach it by id to set its
// text.
const DialogItemTemplate kTimeStatusItems[] = {
    Check(IDC_TIME_STATUS_SHOW, u"Display time status bar.", 4, 3, 155, 10),
    Label(u"", 17, 12, 142, 42, IDC_TIME_STATUS_NOTE),
    Centred(u"Time status bar colors", 13, 60, 132, 8),
    Label(u"Status bar, dividing lines", 4, 73, 122, 8),
    Swatch(IDC_COLOR_BAR_LINE, 129, 73),
    Label(u"All-day appointment", 4, 83, 122, 8),
    Swatch(IDC_COLOR_BAR_ALL_DAY, 129, 83),
    Label(u"No appointment (morning)", 4, 93, 122, 8),
    Swatch(IDC_COLOR_BAR_FREE_MORNING, 129, 93),
    Label(u"Appointment scheduled (morning)", 4, 103, 122, 8),
    Swatch(IDC_COLOR_BAR_BUSY_MORNING, 129, 103),
    Label(u"No appointment (afternoon)", 4, 113, 122, 8),
    Swatch(IDC_COLOR_BAR_FREE_AFTERNOON, 129, 113),
    Label(u"Appointment scheduled (afternoon)", 4, 123, 122, 8),
    Swatch(IDC_COLOR_BAR_BUSY_AFTERNOON, 129, 123),
};

const DialogItemTemplate kMoreItems[] = {
    Check(IDC_MORE_ICON_COLOR, u"Match status icon color to item text.", 4, 3, 141, 10),
    Label(u"Use this option if you prefer using dark background colors.  Matching the color of the status icons "
          u"with your selected text colors will insure that the icons are as visible as the items displayed.",
          17, 12, 141, 49),
    Check(IDC_MORE_WEEK_NUMBER, u"Show week number.", 4, 65, 141, 10),
    Label(u"", 17, 74, 141, 61, IDC_MORE_WEEK_NOTE),
};

// Two pictures, then product, web and an empty version line, each with an id. This page is 145
// units high rather than the default 149.
const DialogItemTemplate kAboutItems[] = {
    Picture(IDB_ABOUT_LOGO, 54, 6, 20, 20),
    Picture(IDB_ABOUT_BANNER, 5, 5, 19, 120),
    Label(u"Daybrite Plug-In for the Today screen.\nCopyright \u00A9 Quillmark, Inc.\nAll rights reserved.", 27, 61,
          132, 43, IDC_ABOUT_PRODUCT),
    Label(u"Visit our web site today for more great applications for your Pocket PC!", 27, 106, 132, 16,
          IDC_ABOUT_WEB),
    Label(u"", 27, 127, 132, 8, IDC_ABOUT_VERSION),
};

// Fixes what every options page shares (style, origin, width 160, font) and takes the item count
// from the array's type, so adding an entry to a page's table needs no separate count change.
template <size_t N>
constexpr DialogTemplate Page(LPCWSTR caption, const DialogItemTemplate (&items)[N], short height = 149) {
    return {kPageStyle, 0, 0, 160, height, caption, kFont, kFontPoints, items, static_cast<UINT>(N)};
}

// Built without Page because it differs from the pages in three ways: it has its own style, no
// caption and a height of 171.
const DialogTemplate kHost{kHostStyle, 0, 0, 160, 171, nullptr, kFont, kFontPoints, kHostItems,
                           static_cast<UINT>(std::size(kHostItems))};
const DialogTemplate kContent = Page(u"Content", kContentItems);
const DialogTemplate kIcons = Page(u"Icons", kIconsItems);
const DialogTemplate kColors = Page(u"Colors", kColorsItems);
const DialogTemplate kAppointments = Page(u"Appointments", kAppointmentsItems);
const DialogTemplate kView = Page(u"View", kViewItems);
const DialogTemplate kTimeStatus = Page(u"Time Status", kTimeStatusItems);
const DialogTemplate kMore = Page(u"More", kMoreItems);
const DialogTemplate kAbout = Page(u"About...", kAboutItems, 145);

// Pairs each dialog id with its template. The entries are not sorted by id, so anything searching
// the table must compare each id.
const ModuleBlob kDialogs[] = {
    {IDD_PAGE_ABOUT, &kAbout},     {IDD_PAGE_COLORS, &kColors},          {IDD_PAGE_CONTENT, &kContent},
    {IDD_PAGE_APPOINTMENTS, &kAppointments}, {IDD_PAGE_VIEW, &kView},    {IDD_OPTIONS_HOST, &kHost},
    {IDD_PAGE_MORE, &kMore},       {IDD_PAGE_TIME_STATUS, &kTimeStatus}, {IDD_PAGE_ICONS, &kIcons},
};

}  // namespace

// The table always has nine entries. count is optional: when it is null, nothing is written, and
// the table is returned either way.
const ModuleBlob* ModuleDialogs(UINT* count) {
    if (count) *count = static_cast<UINT>(std::size(kDialogs));
    return kDialogs;
}
