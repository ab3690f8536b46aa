// What a window's drawing may touch: its client area on the screen, cut by
// its ancestors' client areas, less every visible window above it that
// covers part of it. Above means: for a top-level window, the top-level
// windows before it in the z-order (owned and pop-up windows included); for a
// child with WS_CLIPSIBLINGS, its siblings before it; and for a window with
// WS_CLIPCHILDREN, its own visible children. The same rule applies at every
// level up the parent chain, so a child is cut by whatever covers its
// top-level window.
//
// The region is worked out from the current window tree each time it is
// asked for, so moves, shows, hides and restacking are always reflected in the
// next DC a window gets.
//
// A change to the tree reveals what it uncovers exactly: the screen is
// measured before it (ScreenSnapshot) and after it, and each window is
// invalidated where it now shows and did not before. Those measurements clip
// as if every window had WS_CLIPSIBLINGS and WS_CLIPCHILDREN, since what a
// window left on the screen is what lies on top, whatever its styles.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "gdi/region.h"
#include "window/wm_state.h"

namespace wm {

enum class Clipping {
    ByStyle,  // as a DC draws: siblings and children cut out as the styles ask
    Always,   // as the screen shows: every window above cuts it
};

// Screen coordinates; empty for a hidden window (mutex held).
gdi::Region VisibleRegionLocked(State& state, const Window* window, Clipping clipping);

// What the windows that overlap `area` (screen coordinates) show, taken
// before a change to the window tree (mutex held).
struct ScreenSnapshot {
    RECT area{};
    std::vector<std::pair<HWND, gdi::Region>> shown;
};
ScreenSnapshot SnapshotLocked(State& state, const RECT& area);
// After the change: invalidates, with erasing, what each window overlapping
// the snapshot's area now shows and did not then (mutex held).
void RevealLocked(State& state, const ScreenSnapshot& before);

struct VisibleArea {
    POINT clientOrigin{};  // screen coordinates
    gdi::Region region;    // screen coordinates
};

// Takes the window manager's mutex; nullopt for a window that does not exist
// (sets ERROR_INVALID_WINDOW_HANDLE).
std::optional<VisibleArea> VisibleAreaOf(HWND window);

}  // namespace wm
