// The Today screen's theme: the colours items ask for with TODAYM_GETCOLOR
// and the background picture they ask for with TODAYM_DRAWWATERMARK.
//
// The background is a function of the screen position: a very light vertical
// gradient over the screen's height with a faint diagonal weave. Because it is
// computed in screen coordinates, the pieces that the host, its items and the
// items' off-screen surfaces paint separately line up wherever they meet.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

// The theme's colour for a TODAYCOLOR_ id; text black for unknown ids.
COLORREF ThemeColor(DWORD colorId);

// The background at a screen point, for a screen `screenHeight` pixels high.
// Defined for every point, including those off the screen.
COLORREF WatermarkColorAt(int screenX, int screenY, int screenHeight);

// Paints the background into `rect` (logical coordinates of `dc`), where
// logical (0, 0) of the DC shows screen point `screenOrigin`. False for an
// empty rectangle or a bad DC.
bool PaintWatermark(HDC dc, const RECT& rect, POINT screenOrigin);

// Answers TODAYM_DRAWWATERMARK: the DC's coordinates are taken as the client
// coordinates of info.hwnd (a window DC of it, or an off-screen surface of its
// size), moved by the DC's viewport origin.
BOOL DrawWatermarkFor(const TODAYDRAWWATERMARKINFO& info);
