// The host's refresh query: the height answer, and when it repaints.
#include "host/host_fixture.h"
#include "platform/today.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/layout.h"

namespace {

class HostRefreshQuery : public HostTest {
protected:
    // The item structure's address goes in wParam; tests check both the result and the fields the
    // handler writes back into item_.
    LRESULT Query() {
        return SendMessageW(window_, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&item_), 0);
    }
    // Paints whatever is pending, so that a later invalidation shows.
    void SettlePaint() {
        // Lets pending paints run, then clears repaintPending so that a later check sees only a
        // repaint requested after this point.
        RunUntilIdle();
        repaintPending = false;
    }
    // With FALSE as the last argument, GetUpdateRect only reports whether an update region is
    // pending and erases nothing.
    bool Invalidated() {
        RECT update{};
        return GetUpdateRect(window_, &update, FALSE) != FALSE;
    }
    HWND window_ = nullptr;
};

// cyp starts at height + 7, so the first query returns 1 and writes the real height with
// fSizeOnDraw TRUE; the second finds cyp already equal and returns 0, leaving it as it is.
TEST_F(HostRefreshQuery, ReportsANewHeightOnceThenNothing) {
    window_ = Initialize();
    ASSERT_NE(window_, nullptr);
    DWORD height = static_cast<DWORD>(GetItemHeight());
    item_.cyp = height + 7;  // what the host last applied
    item_.fSizeOnDraw = FALSE;

    EXPECT_EQ(Query(), 1);
    EXPECT_EQ(item_.cyp, height);
    EXPECT_EQ(item_.fSizeOnDraw, TRUE);
    EXPECT_EQ(Query(), 0);
    EXPECT_EQ(item_.cyp, height);
}

// Eleven queries never invalidate. The twelfth does only when past italic or past strikethrough is
// set, and after SettlePaint another eleven again do not, which shows the count restarted at
// twelve.
TEST_F(HostRefreshQuery, RepaintsEveryTwelfthQueryOnlyWithAPastStyle) {
    struct Row {
        const char* what;
        DWORD italic;
        DWORD strikethrough;
        bool repaintAtTwelve;
    };
    const Row rows[] = {
        {"no past style", 0, 0, false},
        {"past italic", 1, 0, true},
        {"past strikethrough", 0, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row creates its own window after editing settings and destroys it at the end, so
        // the count and settings of one row do not leak into the next.
        window_ = Initialize();
        ASSERT_NE(window_, nullptr);
        EditSettings([&](Settings& s) {
            s.pastItalic = row.italic;
            s.pastStrikethrough = row.strikethrough;
        });
        SettlePaint();
        for (int query = 1; query <= 11; ++query) Query();
        EXPECT_FALSE(Invalidated()) << "after eleven queries";
        Query();
        EXPECT_EQ(Invalidated(), row.repaintAtTwelve);
        EXPECT_EQ(repaintPending, row.repaintAtTwelve);
        // The count starts again after the twelfth.
        SettlePaint();
        for (int query = 1; query <= 11; ++query) Query();
        EXPECT_FALSE(Invalidated());
        DestroyWindow(window_);
    }
}

// Adding or removing WS_VSCROLL on the host window is recorded in hostScrollBar at the next query
// and invalidates at once rather than waiting for the twelfth query; a query with no change
// invalidates nothing.
TEST_F(HostRefreshQuery, HostScrollBarShownOrHiddenRepaintsAtOnce) {
    window_ = Initialize();
    ASSERT_NE(window_, nullptr);
    Query();
    SettlePaint();

    SetWindowLongW(today_, GWL_STYLE, GetWindowLongW(today_, GWL_STYLE) | WS_VSCROLL);
    Query();
    EXPECT_TRUE(pluginState.hostScrollBar);
    EXPECT_TRUE(Invalidated());
    EXPECT_TRUE(repaintPending);

    SettlePaint();
    Query();
    EXPECT_FALSE(Invalidated()) << "no change, no repaint";

    SetWindowLongW(today_, GWL_STYLE, GetWindowLongW(today_, GWL_STYLE) & ~WS_VSCROLL);
    Query();
    EXPECT_FALSE(pluginState.hostScrollBar);
    EXPECT_TRUE(Invalidated());
}

}  // namespace
