// Image lists: strips of equally sized images with an optional mask, and the
// one drag image of the process.
//
// An image list keeps its images in 32-bit colour plus, with ILC_MASK, a mask
// (which pixels are transparent). ImageList_AddMasked makes every pixel of the
// mask colour transparent; ImageList_Add takes a monochrome or colour mask
// bitmap whose white pixels are transparent. ILD_TRANSPARENT draws only the
// opaque pixels; ILD_NORMAL does the same while the list's background colour
// is CLR_NONE (the default) and otherwise fills the transparent pixels with it.
//
// The drag image is an overlay over the screen (screen.h's
// ComposeScreenFrame), never drawn into a window's pixels. Its position is
// given relative to the locked window's client origin (the screen for NULL);
// the image's hot spot sits at that position.
//
// Handles are index + generation; a destroyed list fails every call.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;   // draws the mask: black opaque, white transparent
constexpr UINT ILD_IMAGE = 0x0020;  // draws the colours, ignoring the mask

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;  // the picture's top-left pixel

// NULL for a size below 1; `initial` and `grow` are capacity hints.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);  // 0 for a bad list
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);

// Each cut `image` into cx-wide images (width ÷ cx of them, at least one
// whole image) and return the index of the first added, -1 on failure. The
// lists keep copies; the caller still owns and deletes the bitmaps.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The mask colour's pixels become transparent (and black in the stored image).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
// index -1 adds; returns the image's index or -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
// A new icon of image `index` (destroy it with DestroyIcon), NULL on failure.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

// Loads a bitmap resource (IMAGE_BITMAP only) of the module and makes a list
// of cx-wide images as tall as the bitmap. `maskColor` CLR_NONE: no mask;
// CLR_DEFAULT: the bitmap's top-left pixel. NULL when the bitmap is missing.
HIMAGELIST ImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF maskColor,
                                UINT type, UINT flags);
inline HIMAGELIST ImageList_LoadImage(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF maskColor,
                                      UINT type, UINT flags) {
    return ImageList_LoadImageW(instance, name, cx, grow, maskColor, type, flags);
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);  // returns the previous
COLORREF ImageList_GetBkColor(HIMAGELIST list);

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// width/height 0: the image's size, otherwise only that much of it is drawn.
// `background` CLR_DEFAULT: the list's background colour; `foreground` ignored.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height,
                      COLORREF background, COLORREF foreground, UINT style);

// ---- The drag image ---------------------------------------------------------------
// Copies image `index` as the drag image with its hot spot; FALSE while a drag
// is already under way or for a bad list or index.
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY);
// Shows the drag image with its hot spot at (x, y) relative to `lock`'s client
// origin (the screen for NULL) and locks that window for the drag.
BOOL ImageList_DragEnter(HWND lock, int x, int y);
// Moves the hot spot to (x, y) in the locked window's coordinates.
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL show);
// Hides the drag image and unlocks the window.
BOOL ImageList_DragLeave(HWND lock);
// Ends the drag and discards the drag image.
void ImageList_EndDrag();

// What the drag overlay looks like now (for hosts and tests).
struct DragImageState {
    bool dragging = false;  // between BeginDrag and EndDrag
    bool visible = false;   // drawn over the screen
    POINT topLeft{};        // screen coordinates of the image's top-left
    SIZE size{};
};
DragImageState GetDragImageState();

}  // extern "C++"

#pragma GCC visibility pop
