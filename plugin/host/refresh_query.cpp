// The host's periodic question: did the item's height change? The answer is
// cheap in the common case; the item is repainted when the host's scroll bar
// appears or goes, and every twelfth query when past appointments have a
// style of their own, so that ones that ended since the last paint show it.
#include "plugin/host/refresh_query.h"

#include "platform/window.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/layout.h"
#include "plugin/settings/live_settings.h"
#include "plugin/host/initialize_custom_item.h"

namespace {

constexpr LONG kQueriesPerPastStyleRepaint = 12;

void InvalidateWholeItem(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    repaintPending = true;
}

}  // namespace

LRESULT OnRefreshQuery(HWND window, TODAYLISTITEM* item) {
    if (!item) return 0;
    ++pluginState.refreshQueryCount;

    DWORD height = static_cast<DWORD>(GetItemHeight());
    bool heightChanged = item->cyp != height;
    item->cyp = height;
    item->fSizeOnDraw = TRUE;

    bool scrollBar = HostHasScrollBar();
    if (scrollBar != pluginState.hostScrollBar) {
        pluginState.hostScrollBar = scrollBar;
        ComputeLayout();
        InvalidateWholeItem(window);
    } else if (pluginState.refreshQueryCount >= kQueriesPerPastStyleRepaint) {
        pluginState.refreshQueryCount = 0;
        if (PastItalic() || PastStrikethrough()) InvalidateWholeItem(window);
    }
    return heightChanged ? 1 : 0;
}
