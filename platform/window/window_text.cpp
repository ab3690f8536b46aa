// Window text. Kept by default processing of WM_SETTEXT / WM_GETTEXT, so a
// control can answer those messages its own way.
#include <algorithm>

#include "platform/kernel.h"
#include "window/window_text.h"
#include "window/wm_internal.h"

namespace wm {

// Saves the text under the state mutex; a null text is stored as an empty string. A handle naming
// no live window returns FALSE, with ERROR_INVALID_WINDOW_HANDLE set by ResolveOrFail.
BOOL StoreWindowText(HWND handle, LPCWSTR text) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Window* window = ResolveOrFail(state, handle);
    if (!window) return FALSE;
    window->text = text ? text : u"";
    return TRUE;
}

int CopyWindowText(HWND handle, LPWSTR buffer, int capacity) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Window* window = ResolveOrFail(state, handle);
    if (!window || !buffer || capacity < 1) return 0;
    // The copy is cut to leave room for the terminator. For example, with 10 stored characters and
    // capacity 4, three characters are copied, buffer[3] is set to 0, and 3 is returned.
    int length = std::min<int>(static_cast<int>(window->text.size()), capacity - 1);
    std::copy_n(window->text.begin(), length, buffer);
    buffer[length] = u'\0';
    return length;
}

int WindowTextLength(HWND handle) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Window* window = ResolveOrFail(state, handle);
    return window ? static_cast<int>(window->text.size()) : 0;
}

}  // namespace wm

namespace {

// True only for a live window created on the calling thread. The state mutex is released on
// return, before any caller sends a message.
bool OwnedHere(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    return window && wm::OnCallingThread(window);
}

}  // namespace

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
    // Checked first so an invalid handle fails with ERROR_INVALID_WINDOW_HANDLE before any message
    // is sent.
    if (!IsWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND handle, LPWSTR text, int capacity) {
    if (!text || capacity < 1) return 0;
    // Terminated up front so the caller sees an empty string on every path that copies nothing.
    text[0] = u'\0';
    // Another thread's window, or an invalid handle, is read straight from the stored text, so no
    // cross-thread send is made. That window's procedure is not consulted.
    if (!OwnedHere(handle)) return wm::CopyWindowText(handle, text, capacity);
    return static_cast<int>(SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND handle) {
    // Same split as GetWindowTextW: the stored length for other threads, the procedure's answer
    // for this one.
    if (!OwnedHere(handle)) return wm::WindowTextLength(handle);
    return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}
