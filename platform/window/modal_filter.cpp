/*
 * Keeps a thread-local stack of key filters, pushed and popped by ModalFilterScope, and RunMessage
 * offers each key message to the top filter before translating and dispatching it.
 */
#include "window/modal_filter.h"

#include <vector>

namespace wm {
namespace {

struct FilterEntry {
    ModalFilter filter;
    void* context;
};

thread_local std::vector<FilterEntry> filters;

}  // namespace

ModalFilterScope::ModalFilterScope(ModalFilter filter, void* context) { filters.push_back({filter, context}); }

// Pops the last entry, so scopes must end in the reverse order they began.
ModalFilterScope::~ModalFilterScope() { filters.pop_back(); }

void RunMessage(MSG& message) {
    const bool key = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    if (key && !filters.empty()) {
        // A copy, so the filter can push or pop scopes while it runs.
        const FilterEntry entry = filters.back();
        if (entry.filter(message, entry.context)) return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace wm
