// The reminder bubble: a reminder of the device's store shown over the Today
// screen until the stylus taps it.
//
// How it behaves: Look, called on the Today window's reminder timer (the
// platform clock, so scripts move it on virtual time), asks the store for the
// reminders that came due since the last look (the first look: since the
// bubble was made; never more than a day back, whatever the clock did) and
// queues those it has not queued before; the oldest
// waiting one is shown. A tap anywhere on the bubble dismisses it and shows
// the next. The bubble is a top-level window owned by the Today window that
// takes the taps and never the foreground; what the user sees of it is the
// screen's notice (platform/screen.h), drawn over the composed screen, since
// the item repaints the screen under it at any time. It is hidden while the
// Today window is (another program in front) and back with it. The host only
// shows: sending reminders to the desktop is daybrite-pim remind's work, and
// what it fired makes no difference here.
#pragma once

#include <deque>
#include <set>
#include <utility>

#include "pim/reminders.h"
#include "platform/types.h"

constexpr const char16_t* kReminderBubbleClass = u"DaybriteReminderBubble";

class ReminderBubble {
public:
    explicit ReminderBubble(HWND owner);
    ~ReminderBubble();
    ReminderBubble(const ReminderBubble&) = delete;
    ReminderBubble& operator=(const ReminderBubble&) = delete;

    void Look();
    // The Today window was shown or hidden.
    void OwnerShown(bool shown);
    // The window while a reminder is shown, else null.
    HWND Window() const { return window_; }
    // Reminders waiting behind the one shown.
    size_t Waiting() const { return waiting_.empty() ? 0 : waiting_.size() - 1; }

private:
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowFirst();
    void Dismiss();
    // Puts the first waiting reminder on the screen's notice, or clears it.
    void Publish();
    static void Draw(HDC dc, RECT client, const pim::Reminder& reminder, size_t more);

    HWND owner_;
    HWND window_ = nullptr;
    bool ownerShown_ = false;  // the Today window is made hidden and shown after
    pim::PimTicks lookedUntil_;
    std::deque<pim::Reminder> waiting_;
    std::set<std::pair<pim::Oid, pim::PimTicks>> queued_;
};
