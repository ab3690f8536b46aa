// The window manager's process-wide state: the window table, the classes, the
// z-order, capture, focus and foreground, and whether the pen is down.
//
// One mutex guards all of it. Code holding it never calls out: no window
// procedure, GDI call or host hook runs under it, so a procedure may call any
// window function. When a queue's mutex is needed as well it is taken after
// this one, never before.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "platform/window.h"

namespace wm {

struct Queue;

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    WNDCLASSW info{};  // lpszClassName and lpszMenuName are not kept
    int windowCount = 0;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;  // WS_CHILD windows
    HWND owner = nullptr;   // owned top-level windows
    std::vector<HWND> children;  // z-order, topmost first
    RECT rect{};  // parent client coordinates, or screen for a top-level window
    std::u16string text;
    std::vector<BYTE> extra;
    std::shared_ptr<Queue> queue;
    DWORD threadId = 0;
    gdi::Region update;  // client coordinates, within the client area
    bool erasePending = false;
    std::uint64_t updateStamp = 0;  // changes whenever the update region does
    bool destroying = false;
    SIZE reportedClientSize{};  // as last sent with WM_SIZE
};

struct State {
    std::mutex mutex;
    struct Slot {
        std::uint16_t generation = 1;
        std::unique_ptr<Window> window;
    };
    std::vector<Slot> slots;
    std::deque<std::uint32_t> freeSlots;  // reused oldest first, so a handle stays stale long
    UINT windowCount = 0;
    std::vector<HWND> topLevel;  // z-order, topmost first
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND foreground = nullptr;
    bool penDown = false;
};

State& GetState();

// ---- Window table (mutex held) ------------------------------------------------
// The live window named by `handle`, or null.
Window* Resolve(State& state, HWND handle);
// Like Resolve; sets ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* ResolveOrFail(State& state, HWND handle);
Window* AllocateWindow(State& state);
void FreeWindow(State& state, Window* window);
// The sibling list a window sits in: its parent's children or the top-level list.
std::vector<HWND>& SiblingList(State& state, Window* window);
// The window and its descendants, parent first.
std::vector<HWND> Subtree(State& state, HWND root);
HWND TopLevelAncestor(State& state, HWND handle);
// `handle` lies below `ancestor` in the parent chain (not the same window).
bool IsDescendantLocked(State& state, HWND ancestor, HWND handle);
bool IsVisibleLocked(State& state, const Window* window);

// ---- Geometry (mutex held) ---------------------------------------------------------
RECT NonClientInsets(const Window* window);
SIZE ClientSize(const Window* window);
// Screen position of the window's client origin / window rect.
POINT ClientOriginOnScreen(State& state, const Window* window);
RECT WindowRectOnScreen(State& state, const Window* window);
HWND WindowFromPointLocked(State& state, POINT screenPoint);

// ---- Painting (mutex held) ------------------------------------------------------------
// `clientRect` / `clientRegion` null: the whole client area. Children follow
// unless the window has WS_CLIPCHILDREN.
void InvalidateLocked(State& state, Window* window, const RECT* clientRect, bool erase);
void InvalidateRegionLocked(State& state, Window* window, const gdi::Region* clientRegion, bool erase);
// The window alone, never its children.
void InvalidateWindowOnlyLocked(State& state, Window* window, const gdi::Region& clientRegion, bool erase);
void ValidateLocked(State& state, Window* window, const RECT* clientRect);
void ValidateRegionLocked(State& state, Window* window, const gdi::Region* clientRegion);

// ---- Foreground (mutex held) -------------------------------------------------------------
void BringToTopLocked(State& state, Window* window);
void SetForegroundLocked(State& state, HWND window);
// Picks a new foreground window when `leaving` (hidden or destroyed) had it.
void ForegroundLeavingLocked(State& state, HWND leaving);

// ---- Helpers ------------------------------------------------------------------------------------
bool IsEmpty(const RECT& rect);
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
RECT Offset(const RECT& rect, LONG dx, LONG dy);
bool Contains(const RECT& rect, POINT point);
bool SameText(const std::u16string& a, LPCWSTR b);  // case-insensitive
bool OnCallingThread(const Window* window);

}  // namespace wm
