// The item's images: the header strip, the scroll arrows, the status icons
// (plain, white, or recoloured to a line's colour) and the more-items mark.
#pragma once

#include "platform/types.h"

// Header strip (bitmap 138) and the two pairs of scroll arrow icons.
void LoadHeaderImages();
void FreeHeaderImages();
// Null when not loaded.
HIMAGELIST HeaderImageList();

// Plain and white status strips and the white more-items mark; a second call
// frees and re-creates them.
void CreateStatusIconLists();
void FreeStatusIconLists();

// The five coloured status lists and the coloured more-items list, from the
// current colours; rebuilt on every layout pass.
void RebuildColouredIconLists(HDC compatibleDc);
void FreeColouredIconLists();

// Draws status icon `icon` (0..12) in icon style `style` (0..4) at (x, y);
// returns the horizontal advance in pixels, 0 when nothing was drawn.
int DrawStatusIcon(int icon, int style, HDC dc, int x, int y);
// Day type 0 today, 1 weekend, 2 weekday.
void DrawMoreItemsIcon(int dayType, HDC dc, int x, int y);
