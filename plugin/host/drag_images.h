// The drag image list: two images of 32 x 21 (0 new appointment, 1 new task)
// from bitmap 132, green 0x00FF00 transparent. Absent when the bitmap cannot
// be loaded; drag and paint code must tolerate a null list.
#pragma once

#include "platform/types.h"

// Null when absent.
HIMAGELIST DragImageList();

// Creates the list; leaves it absent on failure.
void CreateDragImageList(HINSTANCE instance);
// Destroys the list if present and clears it.
void DestroyDragImageList();
