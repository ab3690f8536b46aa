// Ids of the module's pictures. Every bitmap uses pure green (0x00FF00) as
// its transparent colour; icons are transparent where the XPM says None.
#pragma once

#include "platform/types.h"

enum BitmapId : UINT {
    IDB_MORE_ITEMS = 112,           // 8 x 8, green on white: recolouring source
    IDB_STATUS_SHAPES = 130,        // 117 x 12, green shapes on white: recolouring source
    IDB_STATUS_ICONS = 131,         // 117 x 12, thirteen icons of 9 x 12
    IDB_DRAG_IMAGES = 132,          // 64 x 21: new appointment, new task
    IDB_HEADER = 138,               // 320 x 19, sixteen images of 20 x 19
    IDB_STATUS_SHAPES_WHITE = 143,  // 117 x 12, white shapes on green
    IDB_MORE_ITEMS_WHITE = 144,     // 8 x 8, white on green
};

enum IconId : UINT {
    IDI_SCROLL_DOWN = 149,
    IDI_SCROLL_UP = 150,
    IDI_SCROLL_DOWN_DISABLED = 151,
    IDI_SCROLL_UP_DISABLED = 155,
};

inline constexpr COLORREF kPictureMaskColor = 0x00FF00;
