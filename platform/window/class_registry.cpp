/*
 * Keeps the window-class table in the shared wm state: registration, removal and lookup by name or
 * atom, each done under the state's mutex. A class is identified by instance plus name, so one
 * name may be registered once per instance. Lookups for creation prefer the caller's instance and
 * fall back to any instance. Entries are shared pointers, so a class a caller still holds outlives
 * its removal from the table.
 */
#include "window/class_registry.h"

#include <algorithm>

#include "platform/kernel.h"

namespace wm {

namespace {

bool Matches(const WindowClass& windowClass, LPCWSTR nameOrAtom) {
    // An integer-resource value is an atom and compares against the class atom; anything else is
    // compared as a name.
    if (IS_INTRESOURCE(nameOrAtom)) return windowClass.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom));
    return SameText(windowClass.name, nameOrAtom);
}

// Registered for exactly this instance.
auto FindExact(State& state, LPCWSTR nameOrAtom, HINSTANCE instance) {
    return std::find_if(state.classes.begin(), state.classes.end(), [&](const auto& windowClass) {
        return windowClass->info.hInstance == instance && Matches(*windowClass, nameOrAtom);
    });
}

}  // namespace

std::shared_ptr<WindowClass> FindClassLocked(State& state, LPCWSTR nameOrAtom, HINSTANCE instance) {
    // A null name finds nothing. An exact-instance match wins; otherwise the first class of that
    // name or atom in registration order is returned, whatever its instance.
    if (!nameOrAtom) return nullptr;
    auto exact = FindExact(state, nameOrAtom, instance);
    if (exact != state.classes.end()) return *exact;
    for (const auto& windowClass : state.classes)
        if (Matches(*windowClass, nameOrAtom)) return windowClass;
    return nullptr;
}

}  // namespace wm

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    // The name must be a string, not an atom, and the extra byte counts cannot be negative.
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->cbWndExtra < 0 || windowClass->cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    // Only a same-name class of the same instance blocks registration.
    if (wm::FindExact(state, windowClass->lpszClassName, windowClass->hInstance) != state.classes.end()) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto entry = std::make_shared<wm::WindowClass>();
    // Each registration takes the next counter value as its atom.
    entry->atom = state.nextAtom++;
    entry->name = windowClass->lpszClassName;
    entry->info = *windowClass;
    // The caller's name and menu pointers are not kept; the name lives on in entry->name.
    entry->info.lpszClassName = nullptr;
    entry->info.lpszMenuName = nullptr;
    state.classes.push_back(entry);
    return entry->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    // Only the class of exactly this instance can be removed; the any-instance fallback does not
    // apply here.
    auto found = className ? wm::FindExact(state, className, instance) : state.classes.end();
    if (found == state.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class still used by windows stays registered.
    if ((*found)->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    state.classes.erase(found);
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* out) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    auto found = wm::FindClassLocked(state, className, instance);
    if (!found || !out) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = found->info;
    out->lpszClassName = found->name.c_str();  // valid while the class is registered
    return TRUE;
}

int GetClassNameW(HWND window, LPWSTR name, int capacity) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* found = wm::ResolveOrFail(state, window);
    // A capacity below 1 leaves no room even for the terminator.
    if (!found || !name || capacity < 1) return 0;
    const std::u16string& text = found->windowClass->name;
    // Truncates to capacity - 1 and always terminates the text: 'Button' with capacity 4 gives
    // 'But' and returns 3.
    int length = std::min<int>(static_cast<int>(text.size()), capacity - 1);
    std::copy_n(text.begin(), length, name);
    name[length] = u'\0';
    return length;
}
