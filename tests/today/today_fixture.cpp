/*
 * Sets up each Today test with a 240 x 320 screen and a created Today window, and provides item
 * windows whose class procedure answers the Today plug-in messages. The procedure finds its
 * FakeItem through the window's user data, which AddFakeItem stores after creating the window.
 * Host items get no FakeItem, so they fall through to default handling. The query handler rewrites
 * the list item's cyp in place, and the Today window's list holds that same TODAYLISTITEM, so a
 * test steers item heights through `wantedHeight` and `answer`.
 */
#include "today/today_fixture.h"

#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"

namespace {

constexpr const char16_t* kFakeItemClass = u"TodayTestItem";

// `item` is null for host items and for any message arriving before AddFakeItem stores the
// pointer; those messages go to DefWindowProcW.
LRESULT FakeItemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* item = reinterpret_cast<FakeItem*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (message == WM_TODAYCUSTOM_QUERYREFRESHCACHE && item) {
        auto* listItem = reinterpret_cast<TODAYLISTITEM*>(wParam);
        ++item->queries;
        // The comparison is made before cyp is overwritten. With cyp 100 and wantedHeight 150, the
        // first query writes 150 and returns 1 (if `answer` is set); the next query finds 150
        // already there and returns 0.
        bool changed = listItem->cyp != static_cast<DWORD>(item->wantedHeight);
        listItem->cyp = static_cast<DWORD>(item->wantedHeight);
        return item->answer && changed ? 1 : 0;
    }
    if (message == WM_TODAYCUSTOM_CLEARCACHE && item) {
        ++item->cacheClears;
        return 0;
    }
    // Returning 1 reports the background as erased without painting anything.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFakeItemClass() {
    // Registers once per process. The flag is set only when RegisterClassW succeeds, so a failed
    // registration is tried again on the next call.
    static bool registered = false;
    if (registered) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &FakeItemProc;
    windowClass.lpszClassName = kFakeItemClass;
    registered = RegisterClassW(&windowClass) != 0;
}

}  // namespace

// The screen is sized and created and the item class registered before the Today window is made.
// ASSERT_TRUE ends the test here if creation fails.
void TodayScreenTest::SetUp() {
    SetScreenSize(240, 320);
    CreateScreen(240, 320);
    RegisterFakeItemClass();
    ASSERT_TRUE(today_.Create());
}

void TodayScreenTest::TearDown() {
    today_.Destroy();
    // Drains the messages left by the destruction so that none reach the next test.
    RunUntilIdle();
}

void TodayScreenTest::AddFakeItem(FakeItem& item, int height) {
    item.window = CreateWindowExW(0, kFakeItemClass, u"Item", WS_CHILD | WS_VISIBLE, 0, 0, 240, height,
                                  today_.Handle(), nullptr, nullptr, nullptr);
    ASSERT_NE(item.window, nullptr);
    // From here on FakeItemProc can find `item`. Messages sent during CreateWindowExW came before
    // this and saw a null pointer.
    SetWindowLongPtrW(item.window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&item));
    item.listItem.fEnabled = TRUE;
    item.listItem.hwndCustom = item.window;
    item.listItem.cyp = static_cast<DWORD>(height);
    // A wantedHeight of 0 means the test left it unset, so the first query reports no change. Set
    // it before the call to have the first query report a new height.
    if (item.wantedHeight == 0) item.wantedHeight = height;
    // The list receives a pointer to `item.listItem`, the same struct the query handler rewrites.
    today_.Items().Add(item.window, height, &item.listItem);
}

HWND TodayScreenTest::AddHostItem(int height) {
    HWND window = CreateWindowExW(0, kFakeItemClass, u"Host", WS_CHILD | WS_VISIBLE, 0, 0, 240, height,
                                  today_.Handle(), nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    // No TODAYLISTITEM is passed and no FakeItem is linked, so FakeItemProc gives this window only
    // default handling.
    today_.Items().Add(window, height, nullptr);
    return window;
}

// Converts both corners from screen coordinates to the Today window's client coordinates, so the
// result reflects the Today window's own frame and client offset.
RECT TodayScreenTest::PlaceOf(HWND window) const {
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    ScreenToClient(today_.Handle(), &topLeft);
    ScreenToClient(today_.Handle(), &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool TodayScreenTest::TodayHasScrollBar() const {
    // Tests only the WS_VSCROLL style bit.
    return (GetWindowLongW(today_.Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
}
