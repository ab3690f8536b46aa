// Category images: 9 x 12 bitmap files, one per category name, found in the
// folder named by the "CategoryImages" registry value or, without it, in
// "DaybriteCategoryImages" of the documents folder. A missing, unreadable or
// mis-sized file only leaves its category without an image, and a name that
// could reach outside the folder (a path separator or "..") gets none.
// Window thread only.
#pragma once

#include "platform/types.h"
#include "plugin/agenda/category_filter.h"

inline constexpr int kCategoryImageWidth = 9;
inline constexpr int kCategoryImageHeight = 12;
inline constexpr int kMaxCategoryImagesPerLine = 5;

// Sets the image folder; called before the categories database is opened.
void FindCategoryImageFolder();
// The folder FindCategoryImageFolder chose (a device path).
LPCWSTR CategoryImageFolder();
// Creates the (empty) category image list, destroying any earlier one.
void CreateCategoryImageList();
// Loads "<folder>\<name>.bmp"; returns its image index, or kNoCategoryImage.
int LoadCategoryImage(LPCWSTR name);
// Draws up to five images of a line's ten category indexes (255 = none) at
// (x, y), 10 pixels apart; returns the advance, 0 to 50 pixels.
int DrawCategoryImages(const BYTE indexes[10], HDC dc, int x, int y);

// Null when absent.
HIMAGELIST CategoryImageList();
// Destroys the list if present and clears it.
void DestroyCategoryImageList();
