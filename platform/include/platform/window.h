// The window manager: window classes, windows, the message queues, timers,
// painting, pen input, focus and the system metrics.
//
// Windows. A window belongs to the thread that created it. Its rectangle is
// kept in its parent's client coordinates (screen coordinates for a top-level
// window); the client area is the window less its border (WS_BORDER: 1 pixel),
// caption (WS_CAPTION: SM_CYCAPTION) and scroll bars (WS_VSCROLL: SM_CXVSCROLL
// at the right, WS_HSCROLL: SM_CYHSCROLL at the bottom), and follows the style
// at once. Handles are index + generation: once a window is destroyed every
// call on its handle fails (FALSE / 0 / NULL) with ERROR_INVALID_WINDOW_HANDLE
// and IsWindow is FALSE. A window stays valid inside its own WM_DESTROY.
// WS_CHILD windows have a parent; a top-level window given a parent is owned by
// it: it stays in screen coordinates and is destroyed with its owner.
//
// Messages. Each thread has one queue, made on first use. GetMessageW takes, in
// this order: messages sent from other threads (run at once, never returned),
// posted messages and pen input in arrival order, WM_QUIT, then WM_PAINT for a
// window with a non-empty update region (parents before children), then
// WM_TIMER for the earliest due timer. GetMessageW blocks without polling until
// one of those exists. PostMessageW, PostThreadMessageW and InvalidateRect are
// safe from any thread; SendMessageW to another thread's window waits for that
// thread to run it, running messages sent to the waiting thread meanwhile.
// Messages still queued for a window when it is destroyed are dropped.
//
// Timers are kept per thread in a min-heap on the platform clock
// (ClockNowMilliseconds, clock.h). A due timer gives one WM_TIMER however late
// it is and is then rescheduled a period after the current time, so a sleeping
// device or a jump of the virtual clock yields one tick, not a backlog.
//
// Painting. The update region is kept as its bounding rectangle. Invalidating
// a window also invalidates the overlapping part of its visible children unless
// it has WS_CLIPCHILDREN; a hidden window collects no update region and is
// invalidated whole when shown. A WM_PAINT handler that leaves the region as it
// found it (neither validated nor invalidated it) has it validated after the
// handler returns, so a careless handler cannot spin the queue.
//
// Pen input is injected by the host (window_host.h) in screen coordinates and
// delivered as WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP with client
// coordinates in lParam (low and high 16 bits; outside the window they wrap as
// 16-bit values) and MK_LBUTTON in wParam while the pen is down. Each event goes
// to the capturing window if there is one, else to the topmost visible window
// under the point; the target is chosen when the message is taken from the
// queue, so a capture set by an earlier pen-down applies to the events queued
// behind it. Input aimed at a disabled window is dropped.
//
// Calls on windows of another thread that would run its window procedure
// (DestroyWindow, SetFocus) fail with ERROR_ACCESS_DENIED; the others work from
// any thread.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

using LONG_PTR = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD tickCount);
using WNDENUMPROC = BOOL (*)(HWND window, LPARAM lParam);

// ---- Window messages ----------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;  // lParam: client origin in parent client coordinates
constexpr UINT WM_SIZE = 0x0005;  // wParam SIZE_RESTORED; lParam: client width, height
constexpr UINT WM_ACTIVATE = 0x0006;  // wParam WA_*; lParam: the other window
constexpr UINT WM_SETFOCUS = 0x0007;  // wParam: the window that lost the focus
constexpr UINT WM_KILLFOCUS = 0x0008;  // wParam: the window that gets the focus
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;  // lParam: LPCWSTR; returns TRUE
constexpr UINT WM_GETTEXT = 0x000D;  // wParam: capacity in WCHARs; lParam: LPWSTR
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;  // wParam: HDC; return nonzero when erased
constexpr UINT WM_SHOWWINDOW = 0x0018;  // wParam: TRUE shown, FALSE hidden
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_NCCREATE = 0x0081;  // never sent; DefWindowProcW answers TRUE
constexpr UINT WM_NCDESTROY = 0x0082;  // the last message a window gets
constexpr UINT WM_GETDLGCODE = 0x0087;  // wParam: the virtual key; lParam: the MSG or 0; returns DLGC_*
constexpr UINT WM_KEYDOWN = 0x0100;  // wParam: the virtual key; lParam: see "Keyboard" below
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;  // wParam: one UTF-16 unit (a pair arrives as two)
constexpr UINT WM_KEYFIRST = WM_KEYDOWN;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;  // wParam: timer id; lParam: its TIMERPROC or 0
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
// wParam: the wheel's turn in its high word, signed, WHEEL_DELTA per notch
// (positive away from the user); lParam: the pointer in screen coordinates.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr int WHEEL_DELTA = 120;
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wParam) { return static_cast<short>(HIWORD(wParam)); }
constexpr UINT WM_CAPTURECHANGED = 0x0215;  // lParam: the new capture window or NULL
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_PRINTCLIENT = 0x0318;  // wParam: HDC to draw the client area into, at its origin
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

// ---- Window styles ------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;  // a height change invalidates the whole window
constexpr UINT CS_HREDRAW = 0x0002;  // a width change invalidates the whole window
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Position and size left to the window manager: a top-level window fills the
// screen, a child window is empty at (0, 0).
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ---- Classes ------------------------------------------------------------------
struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;  // bytes reachable with Get/SetWindowLongW at offsets >= 0
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // DefWindowProcW erases with it; NULL erases nothing
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;  // a name, or an atom from MAKEINTRESOURCEW
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

// A class is known by its name (case-insensitive) and instance; a creation
// finds the class of its own instance first, then one of any instance.
// Returns the class atom, 0 with ERROR_CLASS_ALREADY_EXISTS for a name already
// registered for that instance, ERROR_INVALID_PARAMETER for a missing name or
// procedure.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// FALSE with ERROR_CLASS_DOES_NOT_EXIST, or ERROR_CLASS_HAS_WINDOWS while
// windows of the class exist.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* out);
// Copies the class name (capacity in WCHARs, terminator included); returns
// its length, 0 on failure.
int GetClassNameW(HWND window, LPWSTR name, int capacity);

constexpr LONG ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr LONG ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr LONG ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr LONG ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr LONG ERROR_INVALID_THREAD_ID = 1444;
constexpr LONG ERROR_TLW_WITH_WSCHILD = 1406;
constexpr LONG ERROR_NO_SCROLLBARS = 1447;

// ---- Windows --------------------------------------------------------------------
// Sends WM_CREATE with the CREATESTRUCTW inside this call (there is no
// WM_NCCREATE on the device), then WM_SIZE and WM_MOVE, and shows the window
// when WS_VISIBLE is set (the style lacks WS_VISIBLE until then). A top-level
// window created visible becomes the foreground window. NULL when the class is
// unknown (ERROR_CANNOT_FIND_WND_CLASS), a WS_CHILD window has no valid parent
// (ERROR_TLW_WITH_WSCHILD / ERROR_INVALID_WINDOW_HANDLE), or WM_CREATE returns
// -1 (the window is then destroyed: WM_DESTROY and WM_NCDESTROY). For a
// WS_CHILD window `menu` is its control id.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu, instance,
                           param);
}
// Hides the window, then sends WM_DESTROY to it and to its descendants (parent
// first), and WM_NCDESTROY (children first); owned windows go first. Kills the
// windows' timers, drops the capture and focus they hold and their queued
// messages. Owner thread only.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// TRUE when the window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL IsChild(HWND parent, HWND window);
// The parent of a child window, the owner of an owned top-level window, else NULL.
HWND GetParent(HWND window);
// Returns the previous parent; NULL on failure.
HWND SetParent(HWND window, HWND newParent);

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;  // the sibling below in the z-order
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;  // the topmost child
HWND GetWindow(HWND window, UINT relation);
// Calls `callback` for every descendant, topmost first, depth first, until it
// returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
// Top-level windows only; a NULL class or title matches any. Both compare
// without regard to case.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);

// Window longs. The values are pointer-sized, so that GWL_WNDPROC and
// GWL_USERDATA hold pointers on a 64-bit host; offsets >= 0 address the
// class's cbWndExtra bytes (4 bytes each for the Long calls, pointer-sized for
// the LongPtr calls). Set returns the previous value. 0 with
// ERROR_INVALID_PARAMETER for an unknown index or an offset past the extra
// bytes.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWL_ID = -12;
LONG_PTR GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

// Text: SetWindowTextW sends WM_SETTEXT, GetWindowTextW WM_GETTEXT (for a
// window of another thread the stored text is read directly). GetWindowTextW
// copies at most capacity - 1 WCHARs and terminates; returns the length copied.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR text, int capacity);
int GetWindowTextLengthW(HWND window);

// ---- Geometry --------------------------------------------------------------------
// The client rect has its origin at (0, 0).
BOOL GetClientRect(HWND window, RECT* rect);
// Screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Maps `count` points from one window's client coordinates to another's
// (NULL: the screen); returns the offset as MAKELONG(dx, dy).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// Sends WM_MOVE / WM_SIZE when the position / client size change. A width
// change invalidates the whole window with CS_HREDRAW, a height change with
// CS_VREDRAW; otherwise only the newly uncovered client area. The area the
// window left in its parent (or on the screen) is invalidated. With `repaint`
// FALSE nothing is invalidated.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;  // sends WM_SIZE if the style changed the client size
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);
// `insertAfter`: HWND_TOP, HWND_BOTTOM or a sibling (placed just below it);
// HWND_TOPMOST / HWND_NOTOPMOST act as HWND_TOP.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND window);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;  // hides: the device has no minimised windows
constexpr int SW_SHOWNA = 8;
// Returns nonzero when the window was visible before. Sends WM_SHOWWINDOW when
// the visibility changes; showing invalidates the window, hiding invalidates
// what it covered. SW_SHOW / SW_SHOWNORMAL of a top-level window also make it
// the foreground window.
BOOL ShowWindow(HWND window, int command);
// Topmost visible window whose window rect contains the screen point; a
// disabled child gives its parent.
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// ---- Painting ---------------------------------------------------------------------
// A window's update region is a region (gdi.h) in client coordinates, within
// its client area. Invalidating a window without WS_CLIPCHILDREN invalidates
// its visible children under the same area.
// `rect` / `region` in client coordinates, NULL for the whole client area;
// `erase` marks the region for WM_ERASEBKGND. Safe from any thread. A NULL
// window invalidates every top-level window (InvalidateRect only). The
// caller keeps `region`.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL ValidateRgn(HWND window, HRGN region);
// Bounding rectangle of the update region in client coordinates (empty when
// valid); returns TRUE when it is not empty. With `erase` TRUE and the region
// marked for erasing, sends WM_ERASEBKGND first with a DC from GetDC (gdi.h)
// clipped to the update region.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Copies the update region into `region` (which must exist); returns its
// kind (gdi.h: NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR. `erase` as
// for GetUpdateRect.
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
// Sends WM_PAINT at once to the window, then to its descendants, that have a
// non-empty update region. Owner thread only (elsewhere it does nothing).
BOOL UpdateWindow(HWND window);

// ---- Messages ----------------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // GetTickCount when it was queued
    POINT pt;    // pen position in screen coordinates when it was queued
};

// > 0 for a message, 0 for WM_QUIT, -1 for a bad window filter. `window`
// NULL: any message of the thread; (HWND)-1: thread messages only. min and
// max 0: every message.
BOOL GetMessageW(MSG* message, HWND window, UINT min, UINT max);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;
// Never blocks. FALSE when nothing is waiting.
BOOL PeekMessageW(MSG* message, HWND window, UINT min, UINT max, UINT flags);
// For a WM_KEYDOWN of a key that types a character (by the US layout and the
// Shift and Ctrl state: letters, digits, punctuation, space, Backspace, Tab,
// Enter, Escape, Ctrl+letter as 1 to 26) puts that WM_CHAR at the front of
// the queue, for the same window, and returns TRUE. A key-down whose
// character the host gives as text (KF_TEXTFOLLOWS) is not translated.
BOOL TranslateMessage(const MSG* message);
// Runs the window procedure (or the TIMERPROC of a timer message) on the
// calling thread; returns its result. 0 and ERROR_INVALID_WINDOW_HANDLE for a
// dead window.
LRESULT DispatchMessageW(const MSG* message);
// Same thread: a direct call. Another thread: queued to the owner, which runs
// it in its next queue call; this thread waits (running messages sent to it
// meanwhile). 0 and ERROR_INVALID_WINDOW_HANDLE for a dead window; 0 when the
// window dies or its thread ends before answering.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE when the message was sent by another thread and is being run now.
BOOL InSendMessage();
// Thread-safe. NULL window: a thread message to the calling thread;
// HWND_BROADCAST: every top-level window.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_THREAD_ID when the thread has no queue.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// GetMessageW returns 0 with `exitCode` in wParam once the queue holds no
// posted message.
void PostQuitMessage(int exitCode);
DWORD GetMessageTime();
DWORD GetMessagePos();  // MAKELONG(x, y) of the last message taken
// Default processing: WM_PAINT erases (when marked) and validates, as
// BeginPaint / EndPaint would; WM_ERASEBKGND fills the update
// area with the class brush through FillRect (gdi.h) and returns 1 (0 without
// a brush); WM_CLOSE destroys the window; WM_NCCREATE returns TRUE;
// WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH keep the window text; others 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Timers ----------------------------------------------------------------------------
// On a window: (window, id) names the timer; setting it again replaces it
// (new period, counted from now) and returns `id`. A NULL window makes a
// thread timer with a fresh id, returned. `elapse` below 10 ms counts as 10 ms.
// With a TIMERPROC, DispatchMessageW calls it instead of the window procedure.
// Returns 0 and ERROR_INVALID_WINDOW_HANDLE for a dead window.
constexpr UINT USER_TIMER_MINIMUM = 10;
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
// FALSE when no such timer exists.
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Pen capture, focus, activation ------------------------------------------------------
// Returns the previous capture window. The window losing the capture gets
// WM_CAPTURECHANGED.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Returns the previous focus window; sends WM_KILLFOCUS to it and WM_SETFOCUS
// to the new one. NULL clears the focus. Keys and text go to the focus
// window; a tap on a control that takes the focus (an edit, a button) gives
// it the focus. A hidden or destroyed window loses the focus.
HWND SetFocus(HWND window);
HWND GetFocus();
// Returns nonzero when the window was disabled before. Sends WM_ENABLE on a
// change; a disabled window loses the focus and gets no pen input.
BOOL EnableWindow(HWND window, BOOL enable);
// The foreground window is a top-level window; a child names its top-level
// ancestor. Brings it to the top of the z-order.
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetDesktopWindow();  // NULL: the screen has no window of its own

// ---- Keyboard ---------------------------------------------------------------------------
// The host injects keys and text (window_host.h). Each is delivered to the
// focus window, or the foreground window when nothing has the focus, as it is
// taken from the queue (so a Tab that moves the focus sends the keys queued
// behind it to the new focus); with neither it is dropped. WM_KEYDOWN and
// WM_KEYUP carry the virtual key in wParam and in lParam a repeat count of 1
// (bits 0-15), KF_TEXTFOLLOWS when the host gives the key's character as
// text, and bit 31 set for a key-up. Text arrives as WM_CHAR, one UTF-16 unit
// each, a surrogate pair as two messages in a row.
constexpr LPARAM KF_TEXTFOLLOWS = 0x02000000;
constexpr LPARAM KF_UP = static_cast<LPARAM>(0x80000000u);

constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;  // Alt
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;  // Page Up
constexpr UINT VK_NEXT = 0x22;   // Page Down
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their own virtual keys.
constexpr UINT VK_F1 = 0x70;  // VK_F1 + n is function key n + 1
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_OEM_1 = 0xBA;       // ;:
constexpr UINT VK_OEM_PLUS = 0xBB;    // =+
constexpr UINT VK_OEM_COMMA = 0xBC;   // ,<
constexpr UINT VK_OEM_MINUS = 0xBD;   // -_
constexpr UINT VK_OEM_PERIOD = 0xBE;  // .>
constexpr UINT VK_OEM_2 = 0xBF;       // /?
constexpr UINT VK_OEM_3 = 0xC0;       // `~
constexpr UINT VK_OEM_4 = 0xDB;       // [{
constexpr UINT VK_OEM_5 = 0xDC;       // \|
constexpr UINT VK_OEM_6 = 0xDD;       // ]}
constexpr UINT VK_OEM_7 = 0xDE;       // '"

// The key's state as of the last key message taken from a queue: bit 15
// (the value is negative) while down. 0 for an unknown key.
SHORT GetKeyState(int virtualKey);
// The state as the host injected it, ahead of the queue.
SHORT GetAsyncKeyState(int virtualKey);

// What a window tells the dialog manager it handles itself (WM_GETDLGCODE).
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---- System metrics and colours ------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;   // 13
constexpr int SM_CYHSCROLL = 3;   // 13
constexpr int SM_CYCAPTION = 4;   // 26
constexpr int SM_CXBORDER = 5;    // 1
constexpr int SM_CYBORDER = 6;    // 1
constexpr int SM_CXDLGFRAME = 7;  // 1
constexpr int SM_CYDLGFRAME = 8;  // 1
constexpr int SM_CXICON = 11;     // 32
constexpr int SM_CYICON = 12;     // 32
constexpr int SM_CYMENU = 15;     // 26
constexpr int SM_CYVSCROLL = 20;  // 13
constexpr int SM_CXHSCROLL = 21;  // 13
constexpr int SM_CXDOUBLECLK = 36;  // 4
constexpr int SM_CYDOUBLECLK = 37;  // 4
constexpr int SM_CXSMICON = 49;   // 16
constexpr int SM_CYSMICON = 50;   // 16
constexpr int SM_CXDRAG = 68;     // 4
constexpr int SM_CYDRAG = 69;     // 4
// The screen size is the host's (window_host.h SetScreenSize; 240 x 320 until
// set). 0 for an unknown index.
int GetSystemMetrics(int index);

// ---- Beep ------------------------------------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_SIMPLEBEEP = 0xFFFFFFFF;
// Recorded (count and last type, window_host.h) and handed to the host's beep
// callback. Always TRUE.
BOOL MessageBeep(UINT type);

// ---- Rectangles -----------------------------------------------------------------------------
// Rectangles exclude their right and bottom edges; one with right <= left or
// bottom <= top is empty. FALSE for a NULL pointer.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
// FALSE (and an empty result) when they do not overlap.
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
// Empty inputs are ignored; FALSE when both are empty.
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);

}  // extern "C++"

#pragma GCC visibility pop
