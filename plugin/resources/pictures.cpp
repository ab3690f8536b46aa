/*
 * Turns each included XPM array into a ModuleImage that carries its resource id, its lines and
 * their number. The platform gets two fixed tables, one of bitmaps and one of icons. The tables
 * are built at compile time and last as long as the module, so the returned pointers stay valid.
 */
#include "plugin/resources/pictures.h"

#include <iterator>

#include "plugin/resources/resource_ids.h"

// The XPM files are C arrays of their lines.
#include "plugin/resources/pictures/about_banner_136.xpm"
#include "plugin/resources/pictures/about_logo_135.xpm"
#include "plugin/resources/pictures/drag_images_132.xpm"
#include "plugin/resources/pictures/header_138.xpm"
#include "plugin/resources/pictures/more_items_112.xpm"
#include "plugin/resources/pictures/more_items_white_144.xpm"
#include "plugin/resources/pictures/option_all_day_124.xpm"
#include "plugin/resources/pictures/option_categories_150.xpm"
#include "plugin/resources/pictures/option_overdue_152.xpm"
#include "plugin/resources/pictures/option_priority_123.xpm"
#include "plugin/resources/pictures/option_private_146.xpm"
#include "plugin/resources/pictures/option_recurring_125.xpm"
#include "plugin/resources/pictures/option_reminder_145.xpm"
#include "plugin/resources/pictures/scroll_down_149.xpm"
#include "plugin/resources/pictures/scroll_down_disabled_151.xpm"
#include "plugin/resources/pictures/scroll_up_150.xpm"
#include "plugin/resources/pictures/scroll_up_disabled_155.xpm"
#include "plugin/resources/pictures/status_icons_131.xpm"
#include "plugin/resources/pictures/status_shapes_130.xpm"
#include "plugin/resources/pictures/status_shapes_white_143.xpm"

namespace {

// N is deduced from the array itself, so the line count stored with each picture always matches
// its XPM; a plain pointer argument would not compile.
template <size_t N>
constexpr ModuleImage Picture(UINT id, const char* const (&xpm)[N]) {
    return ModuleImage{id, xpm, static_cast<UINT>(N)};
}

// Listed in ascending id order. Adding a bitmap means including its XPM above and adding one line
// here, since the count comes from the array size.
const ModuleImage kBitmaps[] = {
    Picture(IDB_MORE_ITEMS, more_items_112_xpm),
    Picture(IDB_OPTION_PRIORITY, option_priority_123_xpm),
    Picture(IDB_OPTION_ALL_DAY, option_all_day_124_xpm),
    Picture(IDB_OPTION_RECURRING, option_recurring_125_xpm),
    Picture(IDB_STATUS_SHAPES, status_shapes_130_xpm),
    Picture(IDB_STATUS_ICONS, status_icons_131_xpm),
    Picture(IDB_DRAG_IMAGES, drag_images_132_xpm),
    Picture(IDB_ABOUT_LOGO, about_logo_135_xpm),
    Picture(IDB_ABOUT_BANNER, about_banner_136_xpm),
    Picture(IDB_HEADER, header_138_xpm),
    Picture(IDB_STATUS_SHAPES_WHITE, status_shapes_white_143_xpm),
    Picture(IDB_MORE_ITEMS_WHITE, more_items_white_144_xpm),
    Picture(IDB_OPTION_REMINDER, option_reminder_145_xpm),
    Picture(IDB_OPTION_PRIVATE, option_private_146_xpm),
    Picture(IDB_OPTION_CATEGORIES, option_categories_150_xpm),
    Picture(IDB_OPTION_OVERDUE, option_overdue_152_xpm),
};

// Icons have their own table because their ids overlap the bitmaps' ids: 150 is both the upper
// scroll arrow and the categories option picture.
const ModuleImage kIcons[] = {
    Picture(IDI_SCROLL_DOWN, scroll_down_149_xpm),
    Picture(IDI_SCROLL_UP, scroll_up_150_xpm),
    Picture(IDI_SCROLL_DOWN_DISABLED, scroll_down_disabled_151_xpm),
    Picture(IDI_SCROLL_UP_DISABLED, scroll_up_disabled_155_xpm),
};

}  // namespace

// `count` must not be null, because it is written without a check, unlike in GetStringTable.
const ModuleImage* ModuleBitmaps(UINT* count) {
    *count = static_cast<UINT>(std::size(kBitmaps));
    return kBitmaps;
}

const ModuleImage* ModuleIcons(UINT* count) {
    *count = static_cast<UINT>(std::size(kIcons));
    return kIcons;
}
