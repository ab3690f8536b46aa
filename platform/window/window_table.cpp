// The window table: handles are (generation << 16) | (slot + 1), so a slot
// reused by a new window gives a different handle and the old one resolves to
// nothing.
#include <algorithm>

#include "platform/kernel.h"
#include "window/message_queue.h"
#include "window/wm_state.h"

namespace wm {

namespace {

// slot + 1 fills the low 16 bits and must be nonzero, so at most 0xFFFE slots fit.
constexpr std::uint32_t kMaxSlots = 0xFFFE;
constexpr std::uint16_t kMaxGeneration = 0x7FFF;  // keeps handles positive as 32-bit values

HWND MakeHandle(std::uint32_t slot, std::uint16_t generation) {
    // For example, slot 4 with generation 3 gives (3 << 16) | 5, which is 0x30005.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>((std::uint32_t{generation} << 16) | (slot + 1)));
}

}  // namespace

State& GetState() {
    // Never destroyed: threads may still post while the process exits.
    static State* state = new State;
    return *state;
}

Window* Resolve(State& state, HWND handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Handle values are never 0 and never above 0x7FFFFFFF, so anything outside that range is
    // rejected at once.
    if (value == 0 || value > 0x7FFFFFFF) return nullptr;
    std::uint32_t slot = static_cast<std::uint32_t>(value & 0xFFFF);
    std::uint16_t generation = static_cast<std::uint16_t>(value >> 16);
    if (slot == 0 || slot > state.slots.size()) return nullptr;
    State::Slot& entry = state.slots[slot - 1];
    // A generation mismatch means the slot was freed, and possibly reused, after this handle was
    // issued.
    if (entry.generation != generation || !entry.window) return nullptr;
    return entry.window.get();
}

Window* ResolveOrFail(State& state, HWND handle) {
    Window* window = Resolve(state, handle);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

Window* AllocateWindow(State& state) {
    std::uint32_t slot;
    // Freed slots are reused oldest first. Their generation was already advanced in FreeWindow, so
    // the new handle differs from the old one.
    if (!state.freeSlots.empty()) {
        slot = state.freeSlots.front();
        state.freeSlots.pop_front();
    } else {
        if (state.slots.size() >= kMaxSlots) return nullptr;
        slot = static_cast<std::uint32_t>(state.slots.size());
        state.slots.emplace_back();
    }
    State::Slot& entry = state.slots[slot];
    entry.window = std::make_unique<Window>();
    entry.window->handle = MakeHandle(slot, entry.generation);
    ++state.windowCount;
    return entry.window.get();
}

void FreeWindow(State& state, Window* window) {
    auto value = reinterpret_cast<std::uintptr_t>(window->handle);
    std::uint32_t slot = static_cast<std::uint32_t>(value & 0xFFFF) - 1;
    // Keeps the queue's count of windows with a pending update in step when such a window
    // disappears.
    if (!window->update.Empty()) window->queue->invalidWindows.fetch_sub(1);
    if (window->windowClass) --window->windowClass->windowCount;
    State::Slot& entry = state.slots[slot];
    // The generation wraps from 0x7FFF back to 1, skipping 0 and keeping handles below 0x80000000.
    entry.generation = entry.generation == kMaxGeneration ? 1 : entry.generation + 1;
    entry.window.reset();
    // The window is not unlinked here; callers remove it from its sibling list first, as
    // FreeSubtreeLocked does.
    state.freeSlots.push_back(slot);
    --state.windowCount;
}

std::vector<HWND>& SiblingList(State& state, Window* window) {
    // A null parent, or one that no longer resolves, means the window lives in the top-level list.
    if (Window* parent = Resolve(state, window->parent)) return parent->children;
    return state.topLevel;
}

// Returns a depth-first preorder with the root first. Handles that do not resolve are skipped, so
// an invalid root gives an empty list.
std::vector<HWND> Subtree(State& state, HWND root) {
    std::vector<HWND> result;
    std::vector<HWND> pending{root};
    while (!pending.empty()) {
        HWND handle = pending.back();
        pending.pop_back();
        Window* window = Resolve(state, handle);
        if (!window) continue;
        result.push_back(handle);
        // Reverse so the topmost child comes out first.
        for (auto child = window->children.rbegin(); child != window->children.rend(); ++child)
            pending.push_back(*child);
    }
    return result;
}

// Climbs until it reaches a window with no parent or with a parent that no longer resolves. An
// invalid handle gives null.
HWND TopLevelAncestor(State& state, HWND handle) {
    Window* window = Resolve(state, handle);
    while (window && window->parent) {
        Window* parent = Resolve(state, window->parent);
        if (!parent) break;
        window = parent;
    }
    return window ? window->handle : nullptr;
}

// False when the two handles are the same, when the ancestor is null, or when the chain breaks at
// a handle that does not resolve.
bool IsDescendantLocked(State& state, HWND ancestor, HWND handle) {
    Window* window = Resolve(state, handle);
    while (window && window->parent) {
        if (window->parent == ancestor) return true;
        window = Resolve(state, window->parent);
    }
    return false;
}

// False as soon as any window up the chain lacks WS_VISIBLE, or when the chain breaks at a parent
// that does not resolve.
bool IsVisibleLocked(State& state, const Window* window) {
    while (window) {
        if (!(window->style & WS_VISIBLE)) return false;
        if (!window->parent) return true;
        window = Resolve(state, window->parent);
    }
    return false;
}

bool OnCallingThread(const Window* window) { return window->threadId == GetCurrentThreadId(); }

// A case-insensitive comparison of the whole string.
bool SameText(const std::u16string& a, LPCWSTR b) { return _wcsicmp(a.c_str(), b) == 0; }

}  // namespace wm
