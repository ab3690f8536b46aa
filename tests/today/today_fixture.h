// A Today screen in the test process: a fresh device root, the virtual clock,
// a 240 x 320 screen and the host's Today window, with helpers to add item
// windows that answer the refresh query with a height the test chooses.
#pragma once

#include <gtest/gtest.h>

#include "platform/today.h"
#include "platform/types.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"
#include "today/screen/today_window.h"

// An item window standing for a plug-in: it reports `wantedHeight` through
// the refresh query; with `answer` false it writes cyp but answers 0.
struct FakeItem {
    HWND window = nullptr;
    TODAYLISTITEM listItem{};
    int wantedHeight = 0;
    bool answer = true;
    int queries = 0;
    int cacheClears = 0;
};

class TodayScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child of the Today window, `height` pixels high, added to the list.
    void AddFakeItem(FakeItem& item, int height);
    // A host item (no refresh query), added to the list.
    HWND AddHostItem(int height);
    // The window's rectangle in the Today window's client coordinates.
    RECT PlaceOf(HWND window) const;
    bool TodayHasScrollBar() const;

    TempDevice device_;
    VirtualClock clock_{2026, 12, 14, 9, 0};
    TodayWindow today_;
};
