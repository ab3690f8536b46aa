// Category images: 9 x 12 bitmap files, one per category name, found in the
// folder named by "CategoryImages" or the documents folder. A missing or
// mis-sized file only leaves its category without an image.
#pragma once

#include "platform/types.h"

inline constexpr int kNoCategoryImage = -1;

// Sets the image folder; called before the categories database is opened.
void FindCategoryImageFolder();
// Creates the (empty) category image list.
void CreateCategoryImageList();
// Loads "<folder>\<name>.bmp"; returns its image index, or kNoCategoryImage.
int LoadCategoryImage(LPCWSTR name);
// Draws up to five images of a line's ten category indexes (255 = none) at
// (x, y); returns the advance, 0 to 50 pixels.
int DrawCategoryImages(const BYTE indexes[10], HDC dc, int x, int y);

// Null when absent.
HIMAGELIST CategoryImageList();
// Destroys the list if present and clears it.
void DestroyCategoryImageList();
