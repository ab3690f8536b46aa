// GDI: device contexts, drawing objects, shapes, blits, text, bitmaps and icons.
//
// Every surface is 32 bits per pixel; colours at this API are COLORREF
// (0x00BBGGRR). The screen is one surface (screen.h). A window DC (GetDC,
// BeginPaint) draws into the window's client area of the screen: its origin is
// the client rect's top-left in screen coordinates and it is clipped to its visible region:
// the client rect cut by its ancestors' and the screen, less the windows above it (a child's
// siblings only with WS_CLIPSIBLINGS, its children only with WS_CLIPCHILDREN), as when the DC is taken. GetDC(NULL)
// is the whole screen. A memory DC (CreateCompatibleDC) draws into the bitmap
// selected into it; until one is selected it holds a 1 x 1 stock bitmap.
//
// Coordinates follow the platform: rectangles exclude their right and bottom
// edges, lines exclude their last point, Rectangle/RoundRect/Ellipse draw the
// outline with the pen inside the rectangle and fill the rest with the brush.
//
// Handles (HDC, HBITMAP, HPEN, HBRUSH, HFONT, HICON) resolve through one table
// of index + generation; a stale handle fails with ERROR_INVALID_HANDLE. An
// object selected into a DC cannot be deleted (DeleteObject returns FALSE);
// stock objects ignore DeleteObject. All calls are safe from any thread (one
// lock serialises them), though drawing belongs to the window thread.
//
// Text is rendered with FreeType from faces found through fontconfig; a face
// name that is not installed (such as "Tahoma") falls back to the installed
// sans face. Glyphs are anti-aliased (grey levels blended over what is below),
// deterministic for a given font file.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// ---- Stock objects ------------------------------------------------------------
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

// ---- Object types (GetObjectType, GetCurrentObject) -----------------------------
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;
constexpr UINT OBJ_MEMDC = 10;

// ---- Pens and brushes -------------------------------------------------------------
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;  // drawn solid
constexpr int PS_NULL = 5;
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    LONG lbHatch;
};

// ---- Colours and modes ------------------------------------------------------------
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment (SetTextAlign) for ExtTextOutW.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// ---- Raster operations (BitBlt, StretchBlt): any ternary ROP code works -------------
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// ---- Regions and clipping ------------------------------------------------------------
// What region and clip calls return: the kind of the resulting region, or
// ERROR (bad handle or argument).
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// ---- Device capabilities ----------------------------------------------------------------
constexpr int TECHNOLOGY = 2;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int DT_RASDISPLAY = 1;
constexpr int RC_BITBLT = 1;
constexpr int RC_STRETCHBLT = 0x800;

// ---- Fonts ---------------------------------------------------------------------------------
constexpr int LF_FACESIZE = 32;
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;

// lfHeight < 0: character (em) height in pixels; > 0: cell height (ascent +
// descent); 0: the default, a 13-pixel cell. lfWidth, escapement, orientation,
// charset and precisions are accepted and ignored.
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// ---- DrawTextW flags -----------------------------------------------------------------------
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;  // single line only
constexpr UINT DT_BOTTOM = 0x00000008;   // single line only
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;  // single line, "..."

// ExtTextOutW options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// ---- Bitmaps -------------------------------------------------------------------------------------
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;  // always NULL: pixels are read with GetBitmapBits
};

// ---- Images and icons ----------------------------------------------------------------------------
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;

// ---- Painting --------------------------------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;  // client coordinates
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// ---- Device contexts -------------------------------------------------------------------------------
// NULL window: the whole screen. NULL and ERROR_INVALID_WINDOW_HANDLE for a
// window that does not exist. Release with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);  // 1 when released, 0 otherwise
// Takes the update region (validating it) and returns a DC clipped to it within the visible region; rcPaint is
// its box. An update marked for erasing gets WM_ERASEBKGND with that DC first; fErase is TRUE when that
// returned 0 (not erased). NULL on failure; EndPaint releases the DC.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A memory DC; NULL `dc` means compatible with the screen.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Pushes the DC's state (objects, colours, modes, position, clip, origin);
// returns the new depth (1 for the first save), 0 on failure.
int SaveDC(HDC dc);
// level > 0: back to the state saved at that depth; level < 0: that many
// saves back (-1 = the last). States above the restored one are dropped.
BOOL RestoreDC(HDC dc, int level);
int GetDeviceCaps(HDC dc, int index);  // BITSPIXEL 32, LOGPIXELSX/Y 96
// The clip calls narrow what the DC's visible region (or bitmap) lets
// through; each returns the kind of the resulting clip, ERROR for a bad DC.
// Narrows the clip to the rectangle (logical coordinates).
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// Takes the rectangle (logical coordinates) out of the clip.
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// A copy of `region` (device units from the DC's top-left corner, whatever
// its viewport origin) becomes the clip; NULL removes it. SelectObject with a
// region does the same. The caller keeps the region.
int SelectClipRgn(HDC dc, HRGN region);
int GetClipBox(HDC dc, RECT* box);  // logical coordinates
// Moves the logical origin: logical (0,0) lands at device (x,y) of the DC.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);

// ---- Objects ------------------------------------------------------------------------------------------
HGDIOBJ GetStockObject(int which);
// Returns the previously selected object of that type, NULL on failure (bad DC
// or object, a bitmap already selected into another DC).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// BITMAP for bitmaps, LOGFONTW for fonts, LOGPEN for pens, LOGBRUSH for
// brushes; copies at most `size` bytes and returns the bytes copied, 0 on failure.
int GetObjectW(HGDIOBJ object, int size, LPVOID out);
DWORD GetObjectType(HGDIOBJ object);  // OBJ_*, 0 for a stale handle
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);

// ---- Regions ------------------------------------------------------------------------------------------
// A region is a set of pixels made of rectangles (right and bottom excluded).
// The caller owns a created region and frees it with DeleteObject. Calls that
// return a kind return NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
// NULL when out of memory; reversed edges are swapped.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// `destination` = `source1` op `source2` (RGN_COPY: `source1`, `source2`
// unused); the destination may be either source. ERROR leaves it unchanged.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);  // some pixel of it is in the region
int GetRgnBox(HRGN region, RECT* box);             // all zero for an empty region
BOOL EqualRgn(HRGN a, HRGN b);                     // same pixels
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);

// ---- Attributes ------------------------------------------------------------------------------------------
// Each returns the previous value, CLR_INVALID / 0 on a bad DC.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);

// ---- Shapes ------------------------------------------------------------------------------------------
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);  // nonzero on success
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);  // alternate fill
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the clip
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);  // the colour set, or CLR_INVALID

// ---- Blits ------------------------------------------------------------------------------------------------
// Colour to monochrome: pixels of the source's background colour become white,
// others black. Monochrome to colour: white becomes the destination's
// background colour, black its text colour.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// Nearest-neighbour scaling.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);

// ---- Text --------------------------------------------------------------------------------------------------
// `count` -1: the string is terminated. Returns the height of the text in
// logical units (0 on failure); a DT_VCENTER or DT_BOTTOM single line returns
// the distance from the rect's top to the text's bottom instead. With DT_CALCRECT nothing is drawn: right and
// bottom of `rect` grow or shrink to the text (with DT_WORDBREAK the width
// stays and lines wrap at it; a word wider than it widens the rect).
// '&' marks an underlined mnemonic unless DT_NOPREFIX ("&&" is one '&').
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* dx);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
// With `fit` non-NULL it receives how many characters fit in `maxExtent`, and
// `extents` (if given) the extents of those; with `fit` NULL `extents` gets
// all `count` partial extents.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* extents,
                           SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// The face actually used by the DC's font (such as "DejaVu Sans"); copies at
// most `capacity` WCHARs and returns the length, 0 on failure.
int GetTextFaceW(HDC dc, int capacity, LPWSTR face);

// ---- Bitmaps ------------------------------------------------------------------------------------------------
// bitsPerPixel 1 (rows padded to 16 bits, set bits are white) or 32
// (0x00RRGGBB per pixel, as little-endian BGRX bytes); `bits` may be NULL (a
// zeroed bitmap). Monochrome bitmaps stay two-coloured whatever is drawn in them.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits);
// A 32-bit bitmap unless `dc` has a monochrome bitmap selected. Contents
// start black. NULL for sizes below 1 or too large.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Copies bitmap pixels in CreateBitmap's row format; returns bytes copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, LPCVOID bits);

// ---- Images, icons and bitmap files -----------------------------------------------------------------------
// Bitmaps and icons come from the module's descriptor (kernel.h) as XPM; an
// XPM colour "None" is transparent in an icon (and white in a bitmap). With
// LR_LOADFROMFILE and IMAGE_BITMAP `name` is a device path of a BMP file.
// `width`/`height` 0 keep the picture's size, otherwise an icon is scaled.
// NULL and ERROR_RESOURCE_NAME_NOT_FOUND when the id is missing or its XPM
// is malformed.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyIcon(HICON icon);
// Icon size (width, height); FALSE for a bad icon.
BOOL GetIconSize(HICON icon, SIZE* size);
// width/height 0: the icon's own size. `step` and `flickerBrush` are ignored.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerBrush,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Loads an uncompressed BMP (1, 4, 8, 24 or 32 bits per pixel) from a device
// path into a 32-bit bitmap. NULL for a missing, truncated or malformed file.
HBITMAP SHLoadDIBitmap(LPCWSTR devicePath);

}  // extern "C++"

#pragma GCC visibility pop
