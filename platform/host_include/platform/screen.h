// The screen surface, what the host presents, PNG snapshots and the GDI
// drawing record. Host-side API (not part of the device platform's own calls).
//
// The screen is one 32-bit surface. It exists from CreateScreen on; the first
// GDI use without it creates a 240 x 320 screen. A new CreateScreen replaces
// the surface (filled white); DCs obtained before keep drawing into the old one.
//
// Overlays such as the image list's drag image are never drawn into the
// screen's pixels: ComposeScreenFrame copies the screen and draws them over
// the copy. The host presents or saves that frame; GetScreenGeneration tells
// it when something changed.
//
// Recording: while on, every drawing call (on any DC, or only the one given)
// appends a GdiRecord with its arguments and the DC's state, so tests can
// assert what was drawn where, in which colour and font. Calls that fail on
// a bad handle are not recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

// Pixels as 0x00RRGGBB, rows top to bottom, `width` pixels per row.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // CLR_INVALID (0xFFFFFFFF) outside the image.
    COLORREF At(int x, int y) const;
};

// FALSE for sizes below 1 or above 8192.
BOOL CreateScreen(int width, int height);
// Starts, on another thread, what the first paint needs and is slow to get:
// the system's font configuration and the device locale's formats, so the
// first font and date made later need not wait for all of it. Call it once
// the device's locale is set; returns at once.
void PrepareToDraw();
SIZE GetScreenSize();
// The screen's own pixels, without overlays.
PixelImage ReadScreen();
// COLORREF of a screen pixel, CLR_INVALID outside.
COLORREF GetScreenPixel(int x, int y);
// The screen with every visible overlay drawn over it.
PixelImage ComposeScreenFrame();
// Changes whenever the screen's pixels or an overlay change.
ULONGLONG GetScreenGeneration();
// A host's notice (the reminder bubble) over the screen: a copy of the
// bitmap's pixels at screen point (x, y), drawn into every composed frame
// under the device's own overlays (menus, dialogs, the drag image) until
// replaced or cleared. Windows painting later never cover it, which a
// window's own pixels could not promise. NULL clears it. FALSE for a bad
// bitmap.
BOOL SetScreenNotice(HBITMAP bitmap, int x, int y);

// Pixels of a bitmap, of the bitmap selected into a memory DC, or of the part
// of the screen a window DC covers. Empty image for a bad handle.
PixelImage ReadSurfacePixels(HGDIOBJ bitmapOrDc);
// Writes a PNG (8-bit RGB) of a bitmap or DC as ReadSurfacePixels reads it;
// NULL writes the composed screen frame. FALSE on a bad handle or I/O error.
BOOL WriteSurfacePng(HGDIOBJ bitmapOrDc, const char* hostPath);
BOOL WritePixelImagePng(const PixelImage& image, const char* hostPath);

// ---- Drawing record ----------------------------------------------------------------

struct GdiRecordFont {
    std::u16string face;          // as requested in the LOGFONTW
    std::u16string resolvedFace;  // family actually used
    LONG height = 0;              // lfHeight as requested
    LONG weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct GdiRecord {
    std::string call;    // the API name: "FillRect", "DrawTextW", "ImageList_Draw" ...
    HDC dc = nullptr;    // NULL for overlay calls
    HWND window = nullptr;      // the window of a window DC
    HBITMAP bitmap = nullptr;   // the bitmap selected into a memory DC
    // Logical coordinates as passed: the rectangle of fills, shapes, text and
    // the destination of blits and images (x, y, x + width, y + height).
    RECT rect{};
    // `rect` on the DC's surface (screen coordinates for a window DC).
    RECT deviceRect{};
    std::vector<POINT> points;  // Polyline, Polygon, LineTo (from, to), SetPixel
    COLORREF penColor = 0xFFFFFFFF;    // CLR_INVALID: null pen or unused
    COLORREF brushColor = 0xFFFFFFFF;  // CLR_INVALID: null brush or unused
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    UINT flags = 0;  // DT_/ETO_/ILD_/DI_ flags, the ROP of a blit
    std::u16string text;
    GdiRecordFont font;          // the selected font for text calls
    HDC sourceDc = nullptr;      // blits
    POINT source{};              // blits: source origin
    HIMAGELIST imageList = nullptr;
    int imageIndex = -1;
    HICON icon = nullptr;
};

// `onlyDc` NULL records every DC. Starting again clears what was recorded.
void StartGdiRecording(HDC onlyDc = nullptr);
// Ends recording and hands over what was recorded.
std::vector<GdiRecord> StopGdiRecording();
// What was recorded so far, recording continues.
std::vector<GdiRecord> PeekGdiRecording();
bool IsGdiRecording();

#pragma GCC visibility pop
