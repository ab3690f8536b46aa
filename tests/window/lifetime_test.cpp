// Classes, creation, destruction, handles and what a window stores.
#include <cstring>

#include "platform/kernel.h"
#include "window/window_fixture.h"

namespace {

using WindowLifetime = WindowTest;

// The handler copies the CREATESTRUCTW during WM_CREATE so the checks after the call can see what
// CreateWindowExW passed in. aliveDuringCreate shows that the handle is already valid and linked
// to its parent before the call returns.
TEST_F(WindowLifetime, CreateRunsInsideTheCallWithTheCreateStruct) {
    HWND parent = Make(WS_VISIBLE, RECT{0, 0, 200, 200});
    int marker = 0;
    CREATESTRUCTW seen{};
    BOOL aliveDuringCreate = FALSE;
    SetHandler([&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            seen = *reinterpret_cast<CREATESTRUCTW*>(lParam);
            aliveDuringCreate = IsWindow(window) && GetParent(window) == parent;
        }
        return std::nullopt;
    });
    // Clearing the log here keeps the parent's own creation messages out of the order check at the
    // end.
    ClearLog();
    // For a WS_CHILD window the menu argument carries the control ID, here 42, which GetDlgCtrlID
    // and GetDlgItem read back below. &marker arrives as lpCreateParams.
    HWND child = CreateWindowExW(0, kPlainClass, u"child", WS_CHILD | WS_VISIBLE, 5, 6, 70, 80, parent,
                                 reinterpret_cast<HMENU>(42), nullptr, &marker);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(aliveDuringCreate);
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.hwndParent, parent);
    // The four fields are packed into a RECT only to compare them at once. cx and cy are the width
    // and height, 70 and 80, not right and bottom.
    EXPECT_EQ((RECT{seen.x, seen.y, seen.cx, seen.cy}), (RECT{5, 6, 70, 80}));
    EXPECT_EQ(std::u16string(seen.lpszName), u"child");
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(parent, 42), child);
    // Filtering to these four messages checks their order: creation, then size, then move, then
    // the show caused by WS_VISIBLE.
    EXPECT_EQ(LoggedFor(child, {WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    DestroyWindow(child);
}

// Returning -1 from WM_CREATE makes CreateWindowExW return null. The half-made window still
// receives WM_DESTROY and WM_NCDESTROY before its handle dies.
TEST_F(WindowLifetime, CreateReturningMinusOneFailsAndDestroysTheWindow) {
    SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CREATE) return -1;
        return std::nullopt;
    });
    HWND window = CreateWindowExW(0, kPlainClass, u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(window, nullptr);
    auto log = Logged({WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_SHOWWINDOW});
    // There are exactly three entries: WM_CREATE, WM_DESTROY and WM_NCDESTROY. No WM_SHOWWINDOW
    // appears despite WS_VISIBLE, because creation stopped before the window was shown.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(log[2].message, static_cast<UINT>(WM_NCDESTROY));
    // log[0] is the WM_CREATE entry, so its window is the handle that existed briefly, and that
    // handle must be invalid afterwards.
    EXPECT_FALSE(IsWindow(log[0].window));
}

TEST_F(WindowLifetime, CreationErrors) {
    // This handle was valid once and is now destroyed; the third row uses it as a parent.
    HWND dead = Make(0, RECT{0, 0, 1, 1});
    DestroyWindow(dead);
    struct Row {
        const char* what;
        const WCHAR* className;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    const Row rows[] = {
        {"unknown class", u"NoSuchClass", 0, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without parent", kPlainClass, WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"dead parent", kPlainClass, WS_CHILD, dead, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Resetting the last error means each row's expected code must come from its own failing
        // call, not from an earlier row.
        SetLastError(0);
        EXPECT_EQ(CreateWindowExW(0, row.className, u"", row.style, 0, 0, 5, 5, row.parent, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(GetLastError(), row.error);
    }
}

// WM_DESTROY goes top-down, parent before children, and WM_NCDESTROY goes bottom-up. So every
// window still exists while any WM_DESTROY runs.
TEST_F(WindowLifetime, DestroyGoesParentFirstThenNcDestroyChildrenFirst) {
    HWND parent = Make(WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND first = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent);
    HWND second = Make(WS_CHILD | WS_VISIBLE, RECT{10, 0, 20, 10}, parent);
    HWND grandchild = Make(WS_CHILD, RECT{0, 0, 5, 5}, first);
    std::vector<HWND> aliveAtDestroy;
    // On each WM_DESTROY the handler records which of the four handles are still valid. Four
    // messages times four live handles gives the 16 checked below.
    SetHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY)
            for (HWND window : {parent, first, second, grandchild})
                if (IsWindow(window)) aliveAtDestroy.push_back(window);
        return std::nullopt;
    });
    ClearLog();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const LoggedMessage& entry : Logged({WM_DESTROY, WM_NCDESTROY})) order.emplace_back(entry.window, entry.message);
    // Children in z-order: the one made last is on top.
    std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY},       {second, WM_DESTROY},     {first, WM_DESTROY},  {grandchild, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {first, WM_NCDESTROY},    {second, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(aliveAtDestroy.size(), 16u) << "every handle stays valid through every WM_DESTROY";
    for (HWND window : {parent, first, second, grandchild}) EXPECT_FALSE(IsWindow(window));
}

// popup is created with a child window as its parent argument. Because WS_POPUP makes it
// top-level, its owner becomes that child's top-level ancestor.
TEST_F(WindowLifetime, OwnedWindowsGoWithTheirOwner) {
    HWND owner = Make(WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, owner);
    HWND popup = Make(WS_POPUP | WS_VISIBLE, RECT{20, 20, 60, 60}, child);
    EXPECT_EQ(GetParent(popup), owner) << "a top-level window is owned by the parent's top-level window";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    RECT rect;
    GetWindowRect(popup, &rect);
    // The popup was placed at (20, 20), and its screen left is still 20, not shifted by the
    // owner's or the child's position.
    EXPECT_EQ(rect.left, 20) << "an owned window stays in screen coordinates";
    ClearLog();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
    auto log = Logged({WM_DESTROY});
    ASSERT_FALSE(log.empty());
    // Owned windows are destroyed before their owner, so the popup's WM_DESTROY is first in the
    // log.
    EXPECT_EQ(log.front().window, popup) << "owned windows go first";
}

// After DestroyWindow no timer is due any more and the posted WM_USER is gone, so the idle loop
// dispatches nothing.
TEST_F(WindowLifetime, DestroyKillsTimersAndDropsQueuedMessages) {
    HWND window = Make(WS_VISIBLE, RECT{0, 0, 10, 10});
    SetTimer(window, 7, 10, nullptr);
    PostMessageW(window, WM_USER, 0, 0);
    DestroyWindow(window);
    ULONGLONG due;
    EXPECT_FALSE(GetNextTimerDue(&due));
    EXPECT_EQ(RunUntilIdle().dispatched, 0u);
}

// Every call on the destroyed handle must fail and set ERROR_INVALID_WINDOW_HANDLE, even though a
// newer window now exists.
TEST_F(WindowLifetime, StaleHandlesFailCleanly) {
    HWND stale = Make(WS_VISIBLE, RECT{0, 0, 10, 10});
    DestroyWindow(stale);
    HWND reused = Make(WS_VISIBLE, RECT{0, 0, 10, 10});
    EXPECT_NE(reused, stale) << "a reused slot gives a new handle";
    RECT rect;
    POINT point{};
    WCHAR text[8];
    struct Row {
        const char* call;
        std::function<bool()> failed;
    };
    // Each row returns true when its call reported failure by that call's own convention: FALSE,
    // null or zero.
    const Row rows[] = {
        {"IsWindow", [&] { return !IsWindow(stale); }},
        {"GetClientRect", [&] { return !GetClientRect(stale, &rect); }},
        {"ClientToScreen", [&] { return !ClientToScreen(stale, &point); }},
        {"GetParent", [&] { return GetParent(stale) == nullptr; }},
        {"GetWindowLongW", [&] { return GetWindowLongW(stale, GWL_STYLE) == 0; }},
        {"PostMessageW", [&] { return !PostMessageW(stale, WM_USER, 0, 0); }},
        {"SendMessageW", [&] { return SendMessageW(stale, WM_USER, 0, 0) == 0; }},
        {"SetTimer", [&] { return SetTimer(stale, 1, 100, nullptr) == 0; }},
        {"InvalidateRect", [&] { return !InvalidateRect(stale, nullptr, TRUE); }},
        {"GetUpdateRect", [&] { return !GetUpdateRect(stale, &rect, FALSE); }},
        {"ShowWindow", [&] { return !ShowWindow(stale, SW_SHOW); }},
        {"MoveWindow", [&] { return !MoveWindow(stale, 0, 0, 5, 5, TRUE); }},
        {"SetWindowTextW", [&] { return !SetWindowTextW(stale, u"x"); }},
        {"GetWindowTextW", [&] { return GetWindowTextW(stale, text, 8) == 0; }},
        {"SetCapture", [&] { return SetCapture(stale) == nullptr && GetCapture() == nullptr; }},
        {"DestroyWindow", [&] { return !DestroyWindow(stale); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        SetLastError(0);
        EXPECT_TRUE(row.failed());
        // IsWindow is the only call exempt from the last-error check.
        if (std::strcmp(row.call, "IsWindow") != 0) {
            EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        }
    }
    // The calls on the stale handle must leave the newer window untouched.
    EXPECT_TRUE(IsWindow(reused));
}

// Class names match without regard to case, a class that still has windows cannot be unregistered,
// and a class can be named by its atom.
TEST_F(WindowLifetime, ClassRegistrationRules) {
    WNDCLASSW again{};
    again.lpfnWndProc = &WindowTest::Procedure;
    again.lpszClassName = u"WINDOWTESTPLAIN";
    SetLastError(0);
    // The plain class is already registered, so the same name in a different case counts as a
    // duplicate.
    EXPECT_EQ(RegisterClassW(&again), 0) << "names compare without case";
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    HWND window = Make(0, RECT{0, 0, 5, 5}, nullptr, u"windowtestplain");
    WCHAR name[32];
    // GetClassNameW returns the registered spelling and its length of 15, not the spelling given
    // to Make.
    EXPECT_EQ(GetClassNameW(window, name, 32), 15);
    EXPECT_EQ(std::u16string(name), kPlainClass);
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassW(kPlainClass, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    EXPECT_FALSE(UnregisterClassW(u"NoSuchClass", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);

    again.lpszClassName = u"WindowTestByAtom";
    ATOM atom = RegisterClassW(&again);
    ASSERT_NE(atom, 0);
    // MAKEINTRESOURCEW passes the atom in place of a name string.
    HWND byAtom = CreateWindowExW(0, MAKEINTRESOURCEW(atom), u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(byAtom, nullptr);
    DestroyWindow(byAtom);
    EXPECT_TRUE(UnregisterClassW(u"WindowTestByAtom", nullptr));
}

// This window procedure is swapped in through GWL_WNDPROC. It answers WM_USER with 77 and passes
// everything else to default processing.
LRESULT Replacement(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 77;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The window longs cover style bits, a pointer-sized user slot, the window procedure and the
// window's extra bytes, which are addressed by byte offset from 0.
TEST_F(WindowLifetime, WindowLongsHoldPointersAndExtraBytes) {
    HWND window = Make(WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 50, 50});
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL);

    int object = 0;
    SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongW(window, GWL_USERDATA)), &object) << "pointer-sized";

    // SetWindowLongW returns the previous value, here the fixture's procedure, which could be used
    // to restore it.
    LONG_PTR previous = SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Replacement));
    EXPECT_EQ(previous, reinterpret_cast<LONG_PTR>(&WindowTest::Procedure));
    EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 77);

    // 16 extra bytes: four LONGs or two pointers.
    EXPECT_EQ(SetWindowLongW(window, 12, -5), 0);
    // The set just before this returned 0, the earlier contents of bytes 12 to 15.
    EXPECT_EQ(GetWindowLongW(window, 12), -5);
    SetWindowLongPtrW(window, 8, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(GetWindowLongPtrW(window, 8), reinterpret_cast<LONG_PTR>(&object));
    SetLastError(0);
    // Offset 16 is the first byte past the 16 extra bytes, so the read fails with
    // ERROR_INVALID_PARAMETER and returns 0.
    EXPECT_EQ(GetWindowLongW(window, 16), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetWindowLongPtrW(window, 12), 0) << "a pointer at 12 would pass the end";
}

// FindWindowW matches only top-level windows. Class and title compare without regard to case, and
// a null title matches any title.
TEST_F(WindowLifetime, FindWindowLooksAtTopLevelWindowsByClassAndTitle) {
    HWND desktop = CreateWindowExW(0, kPlainClass, u"Desktop", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                   nullptr, nullptr);
    HWND other = CreateWindowExW(0, kRedrawClass, u"Desktop", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, kRedrawClass, u"Inner", WS_CHILD, 0, 0, 1, 1, desktop, nullptr, nullptr, nullptr);
    EXPECT_EQ(FindWindowW(u"windowtestplain", u"DESKTOP"), desktop);
    // other is the only top-level window of the redraw class. child has that class too but is not
    // searched.
    EXPECT_EQ(FindWindowW(kRedrawClass, nullptr), other);
    EXPECT_EQ(FindWindowW(nullptr, u"Inner"), nullptr) << "children are not searched";
    EXPECT_EQ(FindWindowW(kPlainClass, u"Elsewhere"), nullptr);
    DestroyWindow(other);
    DestroyWindow(desktop);
    // Destroying desktop also destroys its child.
    EXPECT_FALSE(IsWindow(child));
}

// GetWindowTextW copies at most size minus one characters plus a terminator and returns the count
// copied, so a buffer of 5 gets "Quil" and 4. The stored length stays 17.
TEST_F(WindowLifetime, WindowTextIsCutToTheBuffer) {
    HWND window = Make(0, RECT{0, 0, 5, 5});
    ASSERT_TRUE(SetWindowTextW(window, u"QuillmarkDaybrite"));
    WCHAR text[5] = u"????";
    EXPECT_EQ(GetWindowTextW(window, text, 5), 4);
    EXPECT_EQ(std::u16string(text), u"Quil");
    EXPECT_EQ(GetWindowTextLengthW(window), 17);
    auto log = LoggedFor(window, {WM_SETTEXT, WM_GETTEXT});
    EXPECT_EQ(log, (std::vector<UINT>{WM_SETTEXT, WM_GETTEXT})) << "text goes through the window procedure";
}

}  // namespace
