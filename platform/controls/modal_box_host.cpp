// Host control of the common dialogs: queued answers and a copy of the open
// box's geometry for hosts and tests to aim taps at.
#include <algorithm>
#include <deque>
#include <mutex>

#include "controls/modal_box_host.h"
#include "platform/dialog_host.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace controls {
namespace {

// The answers are a first-in, first-out queue. box and widgets are copies made by PublishOpenBox,
// so other threads read geometry without touching the loop's box. lastTitle and openCount keep
// growing across boxes and are not reset on close.
struct BoxHost {
    std::mutex mutex;
    std::deque<std::string> answers;
    HWND tracker = nullptr;
    bool open = false;
    RECT box{};
    std::vector<Widget> widgets;
    std::u16string lastTitle;
    UINT openCount = 0;
};

BoxHost& Host() {
    static auto* host = new BoxHost;
    return *host;
}

}  // namespace

// Oldest answer first; std::nullopt when the queue is empty.
std::optional<std::string> TakeDialogAnswer() {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    if (host.answers.empty()) return std::nullopt;
    std::string answer = std::move(host.answers.front());
    host.answers.pop_front();
    return answer;
}

// A null box clears open and widgets but leaves the old rectangle in host.box. Readers check open
// first, so that stale rectangle is never returned.
void PublishOpenBox(HWND tracker, const ModalBox* box) {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    host.tracker = tracker;
    if (!box) {
        host.open = false;
        host.widgets.clear();
        return;
    }
    host.open = true;
    host.box = box->box;
    host.widgets = box->widgets;
}

void NoteBoxOpened(const std::u16string& title) {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    ++host.openCount;
    host.lastTitle = title;
}

}  // namespace controls

using namespace controls;

// An empty answer is dropped. The tracker is read under the lock but posted to after the lock is
// released. With no box open, the answer waits in the queue for the next box.
void PushDialogAnswer(const std::string& answer) {
    if (answer.empty()) return;
    HWND tracker = nullptr;
    {
        BoxHost& host = Host();
        std::lock_guard lock(host.mutex);
        host.answers.push_back(answer);
        tracker = host.open ? host.tracker : nullptr;
    }
    if (tracker) PostMessageW(tracker, WM_NULL, 0, 0);  // wakes a box blocked on its queue
}

void ClearDialogAnswers() {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    host.answers.clear();
}

int PendingDialogAnswerCount() {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    return static_cast<int>(host.answers.size());
}

BOOL IsDialogOpen() {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    return host.open ? TRUE : FALSE;
}

BOOL GetOpenDialogRect(RECT* rect) {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    if (!host.open || !rect) return FALSE;
    *rect = host.box;
    return TRUE;
}

// Only pressable widgets (non-zero id) match, compared case-insensitively. The first match in
// widget order wins.
BOOL GetOpenDialogItemRect(LPCWSTR text, RECT* rect) {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    if (!host.open || !rect || !text) return FALSE;
    auto match = std::find_if(host.widgets.begin(), host.widgets.end(), [text](const Widget& widget) {
        return widget.id != 0 && _wcsicmp(widget.text.c_str(), text) == 0;
    });
    if (match == host.widgets.end()) return FALSE;
    *rect = match->rect;
    return TRUE;
}

std::u16string GetLastDialogTitle() {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    return host.lastTitle;
}

UINT GetDialogOpenCount() {
    BoxHost& host = Host();
    std::lock_guard lock(host.mutex);
    return host.openCount;
}
