// Ids of the module's pictures. Every bitmap the item draws uses pure green
// (0x00FF00) as its transparent colour; the options and about pages' bitmaps
// are drawn as they are, on white. Icons are transparent where the XPM says
// None. The pictures are drawn by pictures/make_pictures.py.
#pragma once

#include "platform/types.h"

enum BitmapId : UINT {
    IDB_MORE_ITEMS = 112,           // 8 x 8, green on white: recolouring source
    IDB_OPTION_PRIORITY = 123,      // options page icons, 12 x 12 on white
    IDB_OPTION_ALL_DAY = 124,
    IDB_OPTION_RECURRING = 125,
    IDB_STATUS_SHAPES = 130,        // 117 x 12, green shapes on white: recolouring source
    IDB_STATUS_ICONS = 131,         // 117 x 12, thirteen icons of 9 x 12
    IDB_DRAG_IMAGES = 132,          // 64 x 21: new appointment, new task
    IDB_ABOUT_LOGO = 135,           // 32 x 32 on white
    IDB_ABOUT_BANNER = 136,         // 28 x 180
    IDB_HEADER = 138,               // 320 x 19, sixteen images of 20 x 19
    IDB_STATUS_SHAPES_WHITE = 143,  // 117 x 12, white shapes on green
    IDB_MORE_ITEMS_WHITE = 144,     // 8 x 8, white on green
    IDB_OPTION_REMINDER = 145,
    IDB_OPTION_PRIVATE = 146,
    IDB_OPTION_CATEGORIES = 150,    // a bitmap; icon 150 is the upper scroll arrow
    IDB_OPTION_OVERDUE = 152,
};

enum IconId : UINT {
    IDI_SCROLL_DOWN = 149,
    IDI_SCROLL_UP = 150,
    IDI_SCROLL_DOWN_DISABLED = 151,
    IDI_SCROLL_UP_DISABLED = 155,
};

inline constexpr COLORREF kPictureMaskColor = 0x00FF00;
