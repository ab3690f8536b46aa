// The Today screen's top-level window: class "DesktopExplorerWindow", title
// "Desktop", covering the screen, parent of every item window.
//
// It owns the item list, sends the refresh query every 2 s on the platform
// clock (a timer on the window), answers the items' TODAYM_GETCOLOR and
// TODAYM_DRAWWATERMARK from the theme, paints the background below the items
// and, while the list overflows, a scroll bar that the stylus pages and drags.
// Once a minute on the same clock it lets the reminder bubble look for
// reminders that came due.
#pragma once

#include <memory>

#include "platform/types.h"
#include "today/screen/item_list.h"
#include "today/screen/reminder_bubble.h"

constexpr const char16_t* kTodayWindowClass = u"DesktopExplorerWindow";
constexpr const char16_t* kTodayWindowTitle = u"Desktop";
constexpr UINT_PTR kRefreshTimerId = 1;
constexpr UINT kRefreshPeriodMs = 2000;
constexpr UINT_PTR kReminderTimerId = 2;
constexpr UINT kReminderPeriodMs = 60000;

class TodayWindow {
public:
    TodayWindow() = default;
    ~TodayWindow();
    TodayWindow(const TodayWindow&) = delete;
    TodayWindow& operator=(const TodayWindow&) = delete;

    // Registers the class (once per process) and creates the window over the
    // whole screen, in front and, unless `visible` is false, shown. False when
    // the window manager refuses.
    bool Create(bool visible = true);
    // Destroys the window and with it every item window.
    void Destroy();

    HWND Handle() const { return window_; }
    ItemList& Items() { return *items_; }
    // Null before Create and after Destroy.
    ReminderBubble* Bubble() { return bubble_.get(); }

private:
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void OnPenDown(int x, int y);
    void OnPenMove(int y);
    void OnPenUp();

    HWND window_ = nullptr;
    std::unique_ptr<ItemList> items_;
    std::unique_ptr<ReminderBubble> bubble_;
    // Pen drag of the scroll bar's thumb: list offset and pen y at its start.
    bool draggingThumb_ = false;
    int dragStartOffset_ = 0;
    int dragStartY_ = 0;
};
