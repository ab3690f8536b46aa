// InitializeCustomItem: what it creates, what it reads, and what a repeated
// call does with the window it is handed.
#include <string>
#include <vector>

#include "host/host_fixture.h"
#include "pim/pim_store.h"
#include "plugin/agenda/category_filter.h"
#include "platform/device_store.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/host/initialize_custom_item.h"
#include "plugin/core/plugin_state.h"

namespace {

using HostInitialize = HostTest;

// The key whose trdelay value the loader delay is read from; each row deletes it first so a row
// never sees the value of the row before.
constexpr WCHAR kPlugInKey[] = u"SOFTWARE\\Quillmark, Inc.\\Daybrite Plug In";

TEST_F(HostInitialize, DisabledItemCreatesNothing) {
    item_.fEnabled = FALSE;
    // A count taken before the call shows that the disabled item created no window at all.
    UINT windowsBefore = GetWindowCount();
    EXPECT_EQ(Initialize(), nullptr);
    EXPECT_EQ(GetWindowCount(), windowsBefore);
    EXPECT_FALSE(pluginState.initialised);
    EXPECT_TRUE(TraceSteps().empty());
}

TEST_F(HostInitialize, CreatesAScreenWideChildOfTheCreationHeight) {
    HWND window = Initialize();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), today_);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
    WCHAR title[64];
    GetWindowTextW(window, title, 64);
    EXPECT_EQ(std::u16string(title), u"QuillmarkDaybrite");
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 240);
    // The width spans the 240-pixel screen set in SetUp; 100 is the creation height.
    EXPECT_EQ(rect.bottom - rect.top, 100);
    EXPECT_EQ(pluginState.todayWindow, today_);
    EXPECT_TRUE(pluginState.initialised);
    EXPECT_NE(pluginState.loaderSemaphore, nullptr);
}

TEST_F(HostInitialize, StoresTheLoaderDelayFromTrdelay) {
    struct Row {
        const char* what;
        bool key;
        bool value;
        DWORD trdelay;
        DWORD expected;
    };
    // Without the key the delay is 500; with the key but no value it is 15; 10000 gives 500 and 40
    // is kept as is.
    const Row rows[] = {
        {"no key", false, false, 0, 500},
        {"key without the value", true, false, 0, 15},
        {"a value above the cap", true, true, 10000, 500},
        {"a value within the cap", true, true, 40, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kPlugInKey);
        if (row.key) {
            HKEY key = nullptr;
            // The key is created with no access rights requested, but the handle is still used to
            // set the value.
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPlugInKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            if (row.value) {
                RegSetValueExW(key, u"trdelay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&row.trdelay),
                               sizeof row.trdelay);
            }
            RegCloseKey(key);
        }
        HWND window = Initialize();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(pluginState.loaderDelay, row.expected);
        // Destroyed before the next row, so each row initialises from scratch.
        DestroyWindow(window);
    }
}

TEST_F(HostInitialize, RepeatedCallAdoptsTheLiveWindowAndSetsItUpAgain) {
    HWND first = Initialize();
    ASSERT_NE(first, nullptr);
    UINT windows = GetWindowCount();
    // Handing the first window back as hwndCustom is what makes the next call adopt it instead of
    // creating another.
    item_.hwndCustom = first;
    StartTrace();

    EXPECT_EQ(Initialize(), first);
    EXPECT_EQ(GetWindowCount(), windows);
    EXPECT_EQ(pluginState.pluginWindow, first);
    EXPECT_TRUE(pluginState.initialised);
    const std::vector<std::string> expected = {
        // the release of the earlier set-up
        "CloseNotificationDatabases", "DeleteFonts", "StopLoaderThreads", "ClearStores",
        "DestroyDragImageList", "FreeHeaderImages",
        // and a full set-up of the adopted window, so it has its resources again
        "CreateFonts", "LoadCategories", "ComputeLayout", "CreateDragImageList", "StartLoaderThreads",
        "LoadHeaderImages", "CreateStatusIconLists"};
    // The whole list is compared in order, so a missing, extra or reordered step fails, as would
    // setting up before the earlier set-up is released.
    EXPECT_EQ(TraceSteps(), expected);
}

TEST_F(HostInitialize, RepeatedCallKeepsTheCategorySelectionMadeSinceTheLastSave) {
    {
        auto store = OpenDeviceStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->AddCategories(u"Home, Work").ok());
    }
    HWND first = Initialize();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(CategoryCount(), 2);
    // Command kFirstCategoryCommand + 1 selects the second category, which is Work in the order
    // they were added.
    SendMessageW(first, WM_COMMAND, kFirstCategoryCommand + 1, 0);  // Work
    ASSERT_TRUE(IsCategorySelected(1));
    item_.hwndCustom = first;
    EXPECT_EQ(Initialize(), first);
    // The selection was never saved, so keeping it shows that the repeated set-up does not reload
    // categories over the live selection.
    EXPECT_FALSE(IsCategorySelected(0));
    EXPECT_TRUE(IsCategorySelected(1));
}

TEST_F(HostInitialize, WindowOfAnotherClassIsNotAdopted) {
    // The Today window has class "DesktopExplorerWindow", so it is not adopted and a new child is
    // created under it.
    item_.hwndCustom = today_;
    HWND window = Initialize();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, today_);
    EXPECT_EQ(GetParent(window), today_);
}

TEST_F(HostInitialize, DestroyingAReplacedWindowLeavesTheLiveItemAlone) {
    HWND replaced = Initialize();
    // With hwndCustom left null the second call makes a new window, and it takes over as the live
    // item.
    HWND live = Initialize();  // the host asked again without handing the old window back
    ASSERT_NE(live, replaced);
    StartTrace();

    DestroyWindow(replaced);
    // Destroying the replaced window must report no release steps and leave initialised set; only
    // the live window's destruction tears the item down.
    EXPECT_TRUE(TraceSteps().empty());
    EXPECT_TRUE(pluginState.initialised);

    DestroyWindow(live);
    EXPECT_FALSE(pluginState.initialised);
    EXPECT_FALSE(TraceSteps().empty());
}

}  // namespace
