/*
 * Polls the device store for reminders that came due and shows them one at a time in a pop-up
 * owned by the Today window. Each Look asks only for the span after lookedUntil_, queues each
 * (oid, occurrence start) pair once, and creates the window when none is up. The window only takes
 * taps: the picture is drawn by Draw into an off-screen bitmap and handed to the screen notice by
 * Publish, which clears the notice whenever the window is gone, the owner is hidden or the queue
 * is empty. A tap dismisses the front reminder, destroys its window and creates a fresh one for
 * the next; Proc finds the object through the creation parameter kept at WM_CREATE.
 */
#include "today/screen/reminder_bubble.h"

#include <algorithm>
#include <string>

#include "platform/device_store.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "today/screen/paint_util.h"

namespace {

// The farthest back one Look will ask, so a clock jump or a long sleep brings at most one day of
// reminders.
constexpr pim::PimTicks kLookBack = pim::kTicksPerDay;
constexpr int kMargin = 8;
// Three rows of kTitleHeight start 3 pixels down and end at 57, inside this height.
constexpr int kHeight = 76;
constexpr int kTitleHeight = 18;
constexpr COLORREF kFill = RGB(255, 250, 214);
constexpr COLORREF kFrame = RGB(150, 120, 30);
constexpr COLORREF kTitle = RGB(120, 80, 0);
constexpr COLORREF kText = RGB(0, 0, 0);

// The FILETIME tick count of the current UTC time, joined from its two 32-bit halves; 0 when the
// conversion fails.
pim::PimTicks DeviceNow() {
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    FILETIME ticks{};
    if (!SystemTimeToFileTime(&utc, &ticks)) return 0;
    return static_cast<pim::PimTicks>((static_cast<std::uint64_t>(ticks.dwHighDateTime) << 32) | ticks.dwLowDateTime);
}

// The flag is set only on success, so a failed registration is tried again on the next call; a
// class that already exists counts as registered.
bool RegisterBubbleClass(WNDPROC procedure) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = kReminderBubbleClass;
    registered = RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

// "Starts 10:00", "All day", "Task due": the second line of the bubble; the
// date only when it is not today.
std::u16string WhenText(const pim::Reminder& reminder, pim::PimTicks now) {
    // The first ten characters of the formatted minute are taken as the date and those from the
    // twelfth on as the time; the date part is compared with now's to decide "today".
    std::string local = pim::FormatLocalMinute(pim::UtcToLocal(reminder.startsAt));
    std::string day = local.substr(0, 10), time = local.substr(11);
    bool today = day == pim::FormatLocalMinute(pim::UtcToLocal(now)).substr(0, 10);
    std::string text = reminder.kind == pim::PimKind::Task ? "Task due " + (today ? std::string("today") : day)
                       : reminder.allDay                   ? "All day " + (today ? std::string("today") : day)
                       : today                             ? "Starts " + time
                                                           : "Starts " + day + " " + time;
    return pim::Utf8ToUtf16(text);
}

}  // namespace

// Starting lookedUntil_ at construction means the first Look only sees reminders due after the
// bubble was made.
ReminderBubble::ReminderBubble(HWND owner) : owner_(owner), lookedUntil_(DeviceNow()) {}

ReminderBubble::~ReminderBubble() {
    if (window_) SetScreenNotice(nullptr, 0, 0);
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

void ReminderBubble::Look() {
    pim::PimTicks now = DeviceNow();
    // Equal times also return here: no time has passed, so there is nothing to ask for.
    if (now <= lookedUntil_) {
        lookedUntil_ = now;  // the clock went back: look from here on
        return;
    }
    std::shared_ptr<pim::PimStore> store = OpenDeviceStore();
    if (!store) return;
    // A clock set far ahead (or a long sleep) brings a day's worth, no more.
    pim::PimTicks from = std::max(lookedUntil_ + 1, now - kLookBack);
    // Already fired reminders are included, so what fired elsewhere does not change what is shown.
    auto due = pim::QueryReminders(*store, from, now, pim::FiredReminders::Include);
    // lookedUntil_ is left as it was, so the next Look asks for the same span again.
    if (!due) return;  // looked at again next time
    lookedUntil_ = now;
    // queued_ never shrinks, so a pair seen again is not shown twice, while each occurrence of a
    // recurring item is its own pair.
    for (pim::Reminder& reminder : *due)
        if (queued_.insert({reminder.oid, reminder.occurrenceStart}).second) waiting_.push_back(std::move(reminder));
    // When a bubble is already up, new reminders only wait behind it.
    if (!window_ && !waiting_.empty()) ShowFirst();
}

void ReminderBubble::ShowFirst() {
    // On failure window_ stays null with the queue kept, so the next Look that finds reminders
    // tries again.
    if (!RegisterBubbleClass(&ReminderBubble::Proc)) return;
    RECT owner{};
    GetWindowRect(owner_, &owner);
    int width = owner.right - owner.left - 2 * kMargin;
    // One third of the spare height above the bubble: an owner 320 tall puts it (320 - 76) / 3 =
    // 81 pixels down.
    int top = owner.top + (owner.bottom - owner.top - kHeight) / 3;
    // No activation keeps the foreground with the Today window; `this` reaches Proc through
    // WM_CREATE, and the window starts visible only if the owner is shown.
    window_ = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kReminderBubbleClass, u"Reminder",
                              ownerShown_ ? WS_POPUP | WS_VISIBLE : WS_POPUP, owner.left + kMargin, top, width,
                              kHeight, owner_, nullptr, nullptr, this);
    Publish();
}

void ReminderBubble::OwnerShown(bool shown) {
    ownerShown_ = shown;
    if (!window_ || !IsWindow(window_)) return;
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE);
    Publish();
}

void ReminderBubble::Publish() {
    if (!window_ || !IsWindow(window_) || !ownerShown_ || waiting_.empty()) {
        SetScreenNotice(nullptr, 0, 0);
        return;
    }
    RECT rect{};
    GetWindowRect(window_, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A memory DC and bitmap the size of the window; Draw paints at the origin and the notice is
    // placed at the window's screen position.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    Draw(dc, RECT{0, 0, width, height}, waiting_.front(), Waiting());
    // The bitmap is deselected before the DC is deleted.
    SelectObject(dc, previous);
    DeleteDC(dc);
    SetScreenNotice(bitmap, rect.left, rect.top);
    DeleteObject(bitmap);
}

void ReminderBubble::Dismiss() {
    // window_ is cleared first, so messages the dying window still gets no longer match it in
    // Proc.
    HWND shown = window_;
    window_ = nullptr;
    if (!waiting_.empty()) waiting_.pop_front();
    if (shown && IsWindow(shown)) DestroyWindow(shown);
    if (waiting_.empty())
        SetScreenNotice(nullptr, 0, 0);
    else
        ShowFirst();
}

LRESULT ReminderBubble::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CREATE arrives inside CreateWindowExW, before window_ is assigned; earlier messages find
    // no pointer and go to the default procedure.
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    auto* self = reinterpret_cast<ReminderBubble*>(GetWindowLongPtrW(window, GWL_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased without drawing anything.
        return 1;
    case WM_PAINT: {
        // The bubble is seen through the screen notice; the window only takes the taps.
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Taps on a window that is no longer the current one are ignored.
        if (self && self->window_ == window) self->Dismiss();
        return 0;
    case WM_DESTROY:
        // Later messages to this window no longer reach the object.
        SetWindowLongPtrW(window, GWL_USERDATA, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Draws on any DC: a title row counting the reminders behind this one (more = 2 gives "Reminder
// (+2)"), then subject, then time and location rows, each kTitleHeight lower.
void ReminderBubble::Draw(HDC dc, RECT client, const pim::Reminder& reminder, size_t more) {
    FillSolid(dc, client, kFill);
    HBRUSH frame = CreateSolidBrush(kFrame);
    FrameRect(dc, &client, frame);
    DeleteObject(frame);
    std::u16string title = u"Reminder";
    if (more > 0) title += u" (+" + pim::Utf8ToUtf16(std::to_string(more)) + u")";
    RECT line{client.left + 6, client.top + 3, client.right - 6, client.top + 3 + kTitleHeight};
    DrawLabel(dc, title.c_str(), line, 12, true, kTitle, DT_LEFT | DT_VCENTER);
    DrawLabel(dc, u"tap to close", line, 11, false, kTitle, DT_RIGHT | DT_VCENTER);
    OffsetRect(&line, 0, kTitleHeight);
    std::u16string subject = reminder.subject.empty() ? u"(no subject)" : reminder.subject;
    DrawLabel(dc, subject.c_str(), line, 13, true, kText, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS);
    OffsetRect(&line, 0, kTitleHeight);
    // The time text uses the current clock, so "today" is judged when the bubble is drawn.
    std::u16string when = WhenText(reminder, DeviceNow());
    if (!reminder.location.empty()) when += u", " + reminder.location;
    DrawLabel(dc, when.c_str(), line, 12, false, kText, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS);
}
