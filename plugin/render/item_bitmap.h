// The item-sized off-screen bitmap into which the lines area is composed
// before one BitBlt to the window. Its memory DC is made by the first rebuild
// after the item window is created and kept until the window goes.
#pragma once

#include "platform/types.h"

// Replaces the bitmap with one of screen width x item height, creating the
// memory DC first when it is marked for re-creation.
void RebuildItemBitmap(HDC windowDc, int itemHeight);
// Null before the first rebuild.
HDC GetItemDC();
// Copies the lines area (from `top`, the header's height, down) to the
// window; returns 0, or GetLastError on failure.
DWORD CopyLinesAreaToWindow(HDC windowDc, int top, int itemHeight);

// Makes the next rebuild create a new memory DC (a new window needs one).
void MarkItemBitmapForRecreation();
// Selects the previous bitmap back, deletes the bitmap and the memory DC,
// and clears both.
void ReleaseItemBitmap();
