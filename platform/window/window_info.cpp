// Reading and changing what a window is: its state, relations, longs and
// lookup by class, title or control id.
#include <algorithm>
#include <cstring>

#include "platform/kernel.h"
#include "window/visible_region.h"
#include "window/wm_internal.h"

namespace {

// Returns the shared state with its mutex held through the caller's lock. The mutex stays held
// until that unique_lock goes out of scope, so the caller must keep it alive for as long as it
// uses the state.
wm::State& LockedState(std::unique_lock<std::mutex>& lock) {
    wm::State& state = wm::GetState();
    lock = std::unique_lock(state.mutex);
    return state;
}

// Only offsets whose whole width fits inside the class's extra bytes are accepted. For example,
// with 8 extra bytes, offset 6 with width 4 reaches byte 10 and fails. Negative indexes that the
// named cases above did not catch also fail here. memcpy is used because the offset need not be
// aligned.
bool ReadExtra(const wm::Window* window, int offset, size_t width, LONG_PTR* value) {
    if (offset < 0 || static_cast<size_t>(offset) + width > window->extra.size()) return false;
    // A 4-byte read is widened into the LONG_PTR with its sign kept.
    if (width == sizeof(LONG)) {
        LONG narrow;
        std::memcpy(&narrow, window->extra.data() + offset, sizeof narrow);
        *value = narrow;
    } else {
        std::memcpy(value, window->extra.data() + offset, sizeof *value);
    }
    return true;
}

// There is no bounds check here, so callers must first pass ReadExtra for the same offset and
// width, as SetLong does. A 4-byte write keeps only the low 32 bits of the value.
void WriteExtra(wm::Window* window, int offset, size_t width, LONG_PTR value) {
    if (width == sizeof(LONG)) {
        LONG narrow = static_cast<LONG>(value);
        std::memcpy(window->extra.data() + offset, &narrow, sizeof narrow);
    } else {
        std::memcpy(window->extra.data() + offset, &value, sizeof value);
    }
}

// Maps the two indexes that live in Window members rather than in the extra bytes. A null result
// means the index is treated as an extra-byte offset.
LONG_PTR* Field(wm::Window* window, int index) {
    switch (index) {
    case GWL_USERDATA: return &window->userData;
    case GWL_ID: return &window->id;
    default: return nullptr;
    }
}

// The width matters only for extra bytes. Named indexes return the full member even through
// GetWindowLongW. An invalid handle returns 0, with the error set by ResolveOrFail.
LONG_PTR GetLong(HWND handle, int index, size_t width) {
    std::unique_lock<std::mutex> lock;
    wm::State& state = LockedState(lock);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    // A child reports its parent and a top-level window reports its owner, which matches
    // GetParent.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    default: break;
    }
    if (LONG_PTR* field = Field(window, index)) return *field;
    LONG_PTR value = 0;
    // An out-of-range offset returns 0 and sets ERROR_INVALID_PARAMETER.
    if (!ReadExtra(window, index, width, &value)) SetLastError(ERROR_INVALID_PARAMETER);
    return value;
}

// Returns the value that was replaced, or 0 when the handle or offset is rejected. Widths are
// handled the same way as in GetLong.
LONG_PTR SetLong(HWND handle, int index, LONG_PTR value, size_t width) {
    std::unique_lock<std::mutex> lock;
    wm::State& state = LockedState(lock);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWL_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(window->procedure);
        window->procedure = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWL_STYLE:
        previous = static_cast<LONG_PTR>(window->style);
        window->style = static_cast<DWORD>(value);
        return previous;
    case GWL_EXSTYLE:
        previous = static_cast<LONG_PTR>(window->exStyle);
        window->exStyle = static_cast<DWORD>(value);
        return previous;
    case GWL_HWNDPARENT:
        if (window->parent) break;  // a child's parent changes with SetParent
        previous = reinterpret_cast<LONG_PTR>(window->owner);
        // The owner is always stored as the top-level ancestor of the given handle. A null handle,
        // or one that does not resolve, leaves the window with no owner.
        window->owner = wm::TopLevelAncestor(state, reinterpret_cast<HWND>(value));
        return previous;
    default: break;
    }
    if (LONG_PTR* field = Field(window, index)) {
        previous = *field;
        *field = value;
        return previous;
    }
    // Reading first both checks the range that WriteExtra relies on and captures the value to
    // return.
    if (!ReadExtra(window, index, width, &previous)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WriteExtra(window, index, width, value);
    return previous;
}

}  // namespace

// Uses Resolve, so no last error is set. A handle whose slot has been reused has an old generation
// and gives FALSE. A window that is still being destroyed counts as a window until its slot is
// freed.
BOOL IsWindow(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return wm::Resolve(state, handle) ? TRUE : FALSE;
}

// TRUE only when the window and every ancestor carry WS_VISIBLE.
BOOL IsWindowVisible(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::Resolve(state, handle);
    return window && wm::IsVisibleLocked(state, window) ? TRUE : FALSE;
}

// Only the window's own WS_DISABLED bit is checked; disabled ancestors do not count.
BOOL IsWindowEnabled(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

// True for any depth of descendant, not only direct children. It is false when both handles are
// the same window.
BOOL IsChild(HWND parent, HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return wm::IsDescendantLocked(state, parent, handle) ? TRUE : FALSE;
}

HWND GetParent(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return nullptr;
    HWND parent = window->parent ? window->parent : window->owner;
    // An owner or parent that no longer resolves is reported as no parent at all.
    return wm::Resolve(state, parent) ? parent : nullptr;
}

HWND SetParent(HWND handle, HWND newParent) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return nullptr;
    wm::Window* parentWindow = nullptr;
    if (newParent) {
        parentWindow = wm::ResolveOrFail(state, newParent);
        if (!parentWindow) return nullptr;
        // Placing a window under itself or under one of its own descendants would create a cycle
        // in the tree, so both are refused.
        if (newParent == handle || wm::IsDescendantLocked(state, handle, newParent)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    // Only the old parent is returned. A top-level window gives null here even if it had an owner.
    HWND previous = window->parent;
    // The screen area is captured before the window leaves, so that RevealLocked can repaint
    // whatever was under it.
    const bool wasShown = wm::IsVisibleLocked(state, window);
    wm::ScreenSnapshot before;
    if (wasShown) before = wm::SnapshotLocked(state, wm::WindowRectOnScreen(state, window));
    // This must happen before parent changes, because SiblingList chooses the list from
    // window->parent.
    std::vector<HWND>& oldSiblings = wm::SiblingList(state, window);
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), handle), oldSiblings.end());
    window->parent = newParent;
    // A child never keeps an owner.
    if (newParent) window->owner = nullptr;
    std::vector<HWND>& newSiblings = wm::SiblingList(state, window);
    // The front of a sibling list is the top of the z-order, so the window arrives topmost.
    newSiblings.insert(newSiblings.begin(), handle);
    if (wasShown) wm::RevealLocked(state, before);
    wm::InvalidateLocked(state, window, nullptr, true);
    return previous;
}

// GW_CHILD gives the topmost child. The other relations walk the list the window itself lives in,
// which always contains it, so front, back and the find result are valid.
HWND GetWindow(HWND handle, UINT relation) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return nullptr;
    if (relation == GW_OWNER) return window->owner;
    if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
    const std::vector<HWND>& siblings = wm::SiblingList(state, window);
    auto at = std::find(siblings.begin(), siblings.end(), handle);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // NEXT moves down the z-order toward the back of the list; PREV moves up.
    case GW_HWNDNEXT: return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV: return at > siblings.begin() ? *(at - 1) : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

// Descendants are collected depth-first, topmost first, while the lock is held. The callback then
// runs unlocked, so it can call back into these functions without deadlocking on the non-recursive
// mutex. Windows destroyed by earlier callbacks are skipped through IsWindow. The result is TRUE
// even when the callback stops early.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    std::vector<HWND> descendants;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        if (!callback || !wm::ResolveOrFail(state, parent)) return FALSE;
        descendants = wm::Subtree(state, parent);
        descendants.erase(descendants.begin());  // the parent itself
    }
    for (HWND child : descendants)
        if (IsWindow(child) && !callback(child, lParam)) break;
    return TRUE;
}

// Only top-level windows are searched, in z-order from the top, and the first match is returned. A
// null class or name matches anything. An integer-resource class is compared by atom, and any
// other class or title is compared as case-insensitive text. Windows being destroyed are skipped.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    for (HWND handle : state.topLevel) {
        wm::Window* window = wm::Resolve(state, handle);
        if (!window || window->destroying) continue;
        if (className) {
            if (IS_INTRESOURCE(className) ? window->windowClass->atom != reinterpret_cast<std::uintptr_t>(className)
                                          : !wm::SameText(window->windowClass->name, className))
                continue;
        }
        if (windowName && !wm::SameText(window->text, windowName)) continue;
        return handle;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    // Top-level windows always report 0, whatever their id field holds.
    return window && window->parent ? static_cast<int>(window->id) : 0;
}

// Only direct children are searched, in z-order from the top, and the first one whose id matches
// wins.
HWND GetDlgItem(HWND dialog, int id) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, dialog);
    if (!window) return nullptr;
    for (HWND childHandle : window->children)
        if (wm::Window* child = wm::Resolve(state, childHandle); child && child->id == id) return childHandle;
    return nullptr;
}

// The W forms use 4-byte width, which changes behaviour only for extra-byte offsets.
LONG_PTR GetWindowLongW(HWND handle, int index) { return GetLong(handle, index, sizeof(LONG)); }
LONG_PTR SetWindowLongW(HWND handle, int index, LONG_PTR value) { return SetLong(handle, index, value, sizeof(LONG)); }
LONG_PTR GetWindowLongPtrW(HWND handle, int index) { return GetLong(handle, index, sizeof(LONG_PTR)); }
LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
    return SetLong(handle, index, value, sizeof(LONG_PTR));
}

// The count includes every allocated slot, so windows that are partway through destruction are
// counted.
UINT GetWindowCount() {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return state.windowCount;
}
