// The platform's live object counts follow what is made and destroyed, so a
// long run that finds them flat has really leaked nothing.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/live_objects.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "support/temp_device.h"

namespace {

// One object of each of the four tracked kinds is made, so each count must rise by exactly one and
// then return to where it started.
TEST(LiveObjects, EachKindCountsUpWhenMadeAndBackWhenDestroyed) {
    TempDevice device;
    const LiveObjectCounts before = GetLiveObjectCounts();

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Live", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"LiveObjectsWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, u"LiveObjectsWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);

    const LiveObjectCounts during = GetLiveObjectCounts();
    EXPECT_EQ(during.gdiObjects, before.gdiObjects + 1);
    EXPECT_EQ(during.kernelHandles, before.kernelHandles + 1);
    EXPECT_EQ(during.registryKeys, before.registryKeys + 1);
    EXPECT_EQ(during.windows, before.windows + 1);

    DestroyWindow(window);
    UnregisterClassW(u"LiveObjectsWindow", nullptr);
    RegCloseKey(key);
    CloseHandle(event);
    DeleteObject(pen);
    // The final counts are taken only after RunUntilIdle, so any release that happens during
    // pending work is included in the comparison.
    RunUntilIdle();
    // Compares the whole LiveObjectCounts against the starting snapshot rather than field by
    // field, so a count that did not return fails here.
    EXPECT_EQ(GetLiveObjectCounts(), before);
}

}  // namespace
