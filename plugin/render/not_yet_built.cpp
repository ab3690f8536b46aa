// FIXME: rendering is not built yet. These bodies draw nothing and hold no
// GDI objects, so the item runs (and is measured at its creation height)
// until layout, fonts, painting and icons exist.
#include "plugin/host/plugin_state.h"
#include "plugin/render/category_images.h"
#include "plugin/render/fonts.h"
#include "plugin/render/icons.h"
#include "plugin/render/item_bitmap.h"
#include "plugin/render/layout.h"
#include "plugin/render/paint_item.h"
#include "plugin/settings/live_settings.h"

void CreateFonts() {}
void DeleteFonts() {}
HFONT GetFont(int, int) { return nullptr; }
HFONT GetHeaderFont() { return nullptr; }

// Every layout pass reloads the settings; the rest of the item relies on it.
void ComputeLayout() { ComputeLineMetrics(); }
void ComputeLineMetrics() { ReloadLiveSettings(); }
int GetHeaderHeight() { return kHeaderHeight; }
int GetLinesAreaHeight() { return kInitialItemHeight - kHeaderHeight; }
int GetLineHeight() { return 0; }
int GetItemHeight() { return kInitialItemHeight; }
int GetLayoutWidth(bool) { return 0; }
RECT HeaderRect() { return {}; }
RECT LogoRect() { return {}; }
RECT DateTextRect() { return {}; }
RECT HeaderButtonRect(int) { return {}; }
RECT LinesAreaRect() { return {}; }

void RebuildItemBitmap(HDC) {}
HDC GetItemDC() { return nullptr; }
DWORD CopyLinesAreaToWindow(HDC) { return 0; }
void MarkItemBitmapForRecreation() {}
void ReleaseItemBitmap() {}

void PaintItem(HWND) { repaintPending = false; }
void PaintHeader(HWND, HDC) {}

void LoadHeaderImages() {}
void FreeHeaderImages() {}
HIMAGELIST HeaderImageList() { return nullptr; }
void CreateStatusIconLists() {}
void FreeStatusIconLists() {}
void RebuildColouredIconLists(HDC) {}
void FreeColouredIconLists() {}
int DrawStatusIcon(int, int, HDC, int, int) { return 0; }
void DrawMoreItemsIcon(int, HDC, int, int) {}

void FindCategoryImageFolder() {}
void CreateCategoryImageList() {}
int LoadCategoryImage(LPCWSTR) { return kNoCategoryImage; }
int DrawCategoryImages(const BYTE*, HDC, int, int) { return 0; }
HIMAGELIST CategoryImageList() { return nullptr; }
void DestroyCategoryImageList() {}
