// How the device's screen sits in a desktop window: magnified by a whole
// number, so every device pixel is a square of the same size, centred, the
// rest of the window filled. The window can take any size of at least one
// device screen; the picture takes the largest whole multiple that fits.
//
// The first window of a session is as big as the user asked (--scale), else
// as it was when the last session ended, else the largest multiple (up to
// kMaxScale) that fits the display's usable area with room for the frame.
#pragma once

#include <optional>

#include "platform/types.h"

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 6;

struct WindowFit {
    int scale = 1;
    RECT picture{};  // window pixels
};

// `window` below one screen still gets scale 1 (the picture is cut off).
WindowFit FitScreenInWindow(SIZE screen, SIZE window);

// A pen position in the window, in screen pixels: nullopt outside the
// picture. The clipped form keeps a dragged pen on the screen's edge.
std::optional<POINT> WindowToScreen(const WindowFit& fit, SIZE screen, POINT at);
POINT WindowToScreenClipped(const WindowFit& fit, SIZE screen, POINT at);

// Largest scale from kMinScale to kMaxScale whose window fits `usable` (the
// display less its panels); kMinScale when none does.
int ScaleForDisplay(SIZE screen, SIZE usable);

// Where and how big a window was, in desktop pixels.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct InitialWindow {
    SIZE size{};
    std::optional<POINT> position;  // nullopt: centred on the display
};

// `askedScale` 0 means none was asked; `usable` is nullopt when the display
// cannot tell (then scale 2). A saved placement that no longer fits the
// display (a smaller monitor) is not used for the size, nor one off it for
// the position.
InitialWindow ChooseInitialWindow(SIZE screen, int askedScale, const std::optional<WindowPlacement>& saved,
                                  const std::optional<RECT>& usable);
