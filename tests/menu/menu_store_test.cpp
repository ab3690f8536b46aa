/*
 * Exercises the pop-up menu store without opening a menu. A destroyed handle must fail every later
 * call, with ERROR_INVALID_HANDLE or the call's -1 result, even when a new menu may reuse its
 * slot. CheckMenuItem and EnableMenuItem keep each entry's state and report the previous one.
 */
#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"

TEST(PopupMenuStore, StaleHandlesFailEveryCall) {
    HMENU menu = CreatePopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 1, u"One"));
    ASSERT_TRUE(DestroyMenu(menu));
    HMENU reused = CreatePopupMenu();  // may take the same slot
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 2, u"Two"));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(CheckMenuItem(menu, 1, MF_CHECKED), static_cast<DWORD>(-1));
    // Whether or not the slot was reused, the new menu must start with no entries.
    EXPECT_EQ(GetMenuItemCount(reused), 0) << "the new menu does not inherit the old entries";
    EXPECT_TRUE(DestroyMenu(reused));
}

TEST(PopupMenuStore, EntriesAndTheirStates) {
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_CHECKED, 7000, u"All"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 7001, u"Work"));
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 7002, nullptr)) << "a text entry needs its text";
    EXPECT_EQ(GetMenuItemCount(menu), 3);

    EXPECT_EQ(CheckMenuItem(menu, 7000, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 7000, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Positions count separators: 0 is All, 1 the separator, 2 Work.
    EXPECT_EQ(CheckMenuItem(menu, 2, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED) << "position 2 is Work";
    EXPECT_EQ(CheckMenuItem(menu, 7001, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 9999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    // Position 3 is one past the three entries, so it fails just like the unknown id 9999.
    EXPECT_EQ(CheckMenuItem(menu, 3, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(EnableMenuItem(menu, 7001, MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(menu, 7001, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_TRUE(DestroyMenu(menu));
}
