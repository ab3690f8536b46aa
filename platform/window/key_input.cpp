/*
 * Keeps two 256-entry key-down tables: the injected one, changed as the host calls InjectKeyDown
 * and InjectKeyUp, and the taken one, changed by NoteKeyTaken as key messages are removed from a
 * queue. Injected keys and text are queued as input entries with no window, so TakePosted routes
 * each to the focus (else foreground) window only when it is taken. GetAsyncKeyState reads the
 * injected table and GetKeyState the taken one. TranslateMessage turns a WM_KEYDOWN into a WM_CHAR
 * from the US layout and the taken Shift, Control and Alt state, placing it at the front of the
 * caller's queue.
 */
#include "window/key_input.h"

#include <array>
#include <atomic>

#include "platform/kernel.h"
#include "window/wm_internal.h"

namespace {

constexpr int kKeyCount = 256;
// The high bit of the returned SHORT, the only bit either key-state call ever sets.
constexpr SHORT kDownBit = static_cast<SHORT>(0x8000);

// Atomic, so any thread may read or write an entry without a lock; set and cleared only by
// NoteKeyTaken.
std::array<std::atomic<bool>, kKeyCount> takenDown{};
// Set and cleared at injection time, before the message is queued.
std::array<std::atomic<bool>, kKeyCount> injectedDown{};

// Accepts 1 through 254: 0 and 255 (kKeyCount - 1) are rejected, so every index used below is in
// bounds.
bool ValidKey(UINT key) { return key >= 1 && key < kKeyCount - 1; }

// Out-of-range keys read as up rather than indexing the table.
bool TakenDown(UINT key) { return ValidKey(key) && takenDown[key].load(); }

struct OemKey {
    UINT key;
    WCHAR plain;
    WCHAR shifted;
};

// Unshifted and shifted characters of the punctuation keys, searched linearly by CharacterOf.
constexpr OemKey kOemKeys[] = {
    {VK_OEM_1, u';', u':'},      {VK_OEM_PLUS, u'=', u'+'}, {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_MINUS, u'-', u'_'},  {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
    {VK_OEM_3, u'`', u'~'},      {VK_OEM_4, u'[', u'{'},    {VK_OEM_5, u'\\', u'|'},
    {VK_OEM_6, u']', u'}'},      {VK_OEM_7, u'\'', u'"'},
};
// Indexed by digit: '1' gives index 1 and '!', '0' gives index 0 and ')'.
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";

// The character a key types under the US layout, or 0.
WCHAR CharacterOf(UINT key, bool shift, bool control) {
    // Letter key codes equal the uppercase ASCII letters. With Control a letter gives its control
    // code ('C' gives 3); with Shift the code itself; otherwise lowercase, e.g. 0x41 - 'A' + 'a' =
    // 'a'.
    if (key >= 'A' && key <= 'Z') {
        if (control) return static_cast<WCHAR>(key - 'A' + 1);
        return static_cast<WCHAR>(shift ? key : key - 'A' + 'a');
    }
    // These four keys give their control character whatever Shift and Control are.
    switch (key) {
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_RETURN: return 0x0D;
    case VK_ESCAPE: return 0x1B;
    default: break;
    }
    // With Control, no other key types anything, e.g. Ctrl+1 gives 0.
    if (control) return 0;
    if (key == VK_SPACE) return u' ';
    if (key >= '0' && key <= '9') return shift ? kShiftedDigits[key - '0'] : static_cast<WCHAR>(key);
    for (const OemKey& oem : kOemKeys)
        if (oem.key == key) return shift ? oem.shifted : oem.plain;
    return 0;
}

// Queues one keyboard message to the thread of the window that would get it
// now; its window is chosen again when it is taken.
BOOL InjectKeyboard(UINT message, WPARAM wParam, LPARAM lParam) {
    // The state mutex stays held from routing to queueing, and is taken before the queue mutex,
    // the same order TakePosted uses.
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* target = wm::RouteKeyLocked(state);
    if (!target) return FALSE;
    wm::Queue& queue = *target->queue;
    {
        std::lock_guard queueLock(queue.mutex);
        // The input flag makes TakePosted route the entry again when it is taken, possibly
        // forwarding it to another thread's queue.
        queue.posted.push_back(
            wm::QueuedMessage{MSG{nullptr, message, wParam, lParam, GetTickCount(), wm::LastPenPosition()}, true});
        wm::WakeLocked(queue);
    }
    // The hook runs after the queue mutex is released.
    wm::CallWakeHook(queue.threadId);
    return TRUE;
}

}  // namespace

namespace wm {

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

Window* RouteKeyLocked(State& state) {
    // A focus handle that no longer resolves falls through to the foreground window.
    if (Window* focus = Resolve(state, state.focus)) return focus;
    return Resolve(state, state.foreground);
}

void NoteKeyTaken(const MSG& message) {
    const UINT key = static_cast<UINT>(message.wParam);
    // Only WM_KEYDOWN and WM_KEYUP change the table; other key messages, such as WM_CHAR, are
    // ignored.
    if (!ValidKey(key)) return;
    if (message.message == WM_KEYDOWN) takenDown[key].store(true);
    if (message.message == WM_KEYUP) takenDown[key].store(false);
}

}  // namespace wm

BOOL InjectKeyDown(UINT virtualKey, KeyText text) {
    if (!ValidKey(virtualKey)) return FALSE;
    // Recorded before queueing, so GetAsyncKeyState reports the key down even when no window
    // exists to take the message.
    injectedDown[virtualKey].store(true);
    // Repeat count 1 in the low word; KF_TEXTFOLLOWS makes TranslateMessage skip this key, leaving
    // its text to be injected separately.
    const LPARAM flags = 1 | (text == KeyText::Follows ? KF_TEXTFOLLOWS : 0);
    return InjectKeyboard(WM_KEYDOWN, virtualKey, flags);
}

BOOL InjectKeyUp(UINT virtualKey) {
    if (!ValidKey(virtualKey)) return FALSE;
    injectedDown[virtualKey].store(false);
    // KF_UP marks the release in the key-flag bits of lParam.
    return InjectKeyboard(WM_KEYUP, virtualKey, 1 | KF_UP);
}

BOOL InjectText(const std::u16string& text) {
    BOOL delivered = TRUE;
    // One WM_CHAR per UTF-16 unit, so a surrogate pair becomes two messages. InjectKeyboard is
    // called before delivered is read, so every unit is tried even after one fails; an empty
    // string returns TRUE.
    for (char16_t unit : text) delivered = InjectKeyboard(WM_CHAR, unit, 1) && delivered;
    return delivered;
}

// Only key messages already removed from a queue count; a peek that leaves the message queued does
// not change this.
SHORT GetKeyState(int virtualKey) { return TakenDown(static_cast<UINT>(virtualKey)) ? kDownBit : 0; }

SHORT GetAsyncKeyState(int virtualKey) {
    const UINT key = static_cast<UINT>(virtualKey);
    // Reflects the host's injections at once, ahead of any queued key messages.
    return ValidKey(key) && injectedDown[key].load() ? kDownBit : 0;
}

BOOL TranslateMessage(const MSG* message) {
    // Null messages, anything but WM_KEYDOWN, and keys marked text-follows yield no character.
    if (!message || message->message != WM_KEYDOWN || (message->lParam & KF_TEXTFOLLOWS)) return FALSE;
    // Alt held in the taken state suppresses the character entirely.
    const bool alt = TakenDown(VK_MENU);
    const WCHAR character = alt ? 0
                                : CharacterOf(static_cast<UINT>(message->wParam), TakenDown(VK_SHIFT),
                                              TakenDown(VK_CONTROL));
    if (!character) return FALSE;
    // At the front, so the character comes before any key queued behind its key.
    wm::Queue& queue = wm::CurrentQueue();
    {
        std::lock_guard lock(queue.mutex);
        queue.posted.push_front(wm::QueuedMessage{
            MSG{message->hwnd, WM_CHAR, character, message->lParam & 0xFFFF, message->time, message->pt}, false});
        wm::WakeLocked(queue);
    }
    return TRUE;
}
