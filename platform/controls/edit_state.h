// What an edit control keeps beside its text (the text is the window's own,
// so GetWindowTextW works from any thread): the selection, the limit, how far
// it is scrolled, a high surrogate waiting for its low half, and whether it
// draws its own frame. Held through the control's data pointer and freed at
// WM_NCDESTROY. Window thread only.
#pragma once

#include <algorithm>
#include <cstddef>

namespace controls {

constexpr size_t kDefaultEditLimit = 30000;

struct EditState {
    size_t anchor = 0;  // the end of the selection that stays put
    size_t caret = 0;   // the end that moves; the caret stands here
    size_t limit = kDefaultEditLimit;
    int scrollX = 0;       // pixels scrolled off the left
    size_t firstLine = 0;  // multi-line: the top line shown
    char16_t pendingHigh = 0;
    bool dragging = false;
    bool framed = false;  // WS_BORDER: a 1-pixel frame inside the window

    size_t Start() const { return std::min(anchor, caret); }
    size_t End() const { return std::max(anchor, caret); }
    bool HasSelection() const { return anchor != caret; }
};

}  // namespace controls
