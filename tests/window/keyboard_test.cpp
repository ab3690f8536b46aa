// The keyboard: keys to the focus window (else the foreground window), chosen
// as each is taken; the focus messages; TranslateMessage's characters; the
// key state as of the message being handled; text as WM_CHAR units.
#include "window/window_fixture.h"

namespace {

// Builds a visible top-level window with two child rows. The run to idle and ClearLog keep
// creation messages out of the tests' logs.
class Keyboard : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        top_ = Make(WS_VISIBLE, RECT{0, 0, 240, 320});
        first_ = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 20}, top_);
        second_ = Make(WS_CHILD | WS_VISIBLE, RECT{0, 20, 100, 40}, top_);
        RunUntilIdle();
        ClearLog();
    }
    void TearDown() override {
        SetFocus(nullptr);
        WindowTest::TearDown();
    }
    // Only queues the down and up events; nothing reaches a window until RunUntilIdle.
    static void Press(UINT key, KeyText text = KeyText::None) {
        InjectKeyDown(key, text);
        InjectKeyUp(key);
    }
    // The WM_CHAR units each window got, in order.
    static std::u16string CharsFor(HWND window) {
        std::u16string chars;
        for (const LoggedMessage& entry : Logged({WM_CHAR}))
            if (entry.window == window) chars += static_cast<char16_t>(entry.wParam);
        return chars;
    }
    HWND top_ = nullptr;
    HWND first_ = nullptr;
    HWND second_ = nullptr;
};

// With the focus on `first_`, 'A' yields WM_KEYDOWN, then the WM_CHAR from TranslateMessage, then
// WM_KEYUP. With no focus, the foreground window `top_` gets the keys.
TEST_F(Keyboard, KeysGoToTheFocusWindowElseTheForegroundWindow) {
    SetFocus(first_);
    Press('A');
    RunUntilIdle();
    EXPECT_EQ(LoggedFor(first_, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    SetFocus(nullptr);
    ClearLog();
    Press('B');
    RunUntilIdle();
    EXPECT_EQ(LoggedFor(top_, {WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(Keyboard, FocusChangesAreAnnouncedToBothWindows) {
    SetFocus(first_);
    ClearLog();
    // SetFocus returns the window that held the focus. WM_KILLFOCUS goes out first, and each
    // message's wParam names the other window.
    EXPECT_EQ(SetFocus(second_), first_);
    const auto log = Logged({WM_SETFOCUS, WM_KILLFOCUS});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].window, first_);
    EXPECT_EQ(log[0].message, WM_KILLFOCUS);
    EXPECT_EQ(log[0].wParam, reinterpret_cast<WPARAM>(second_));
    EXPECT_EQ(log[1].window, second_);
    EXPECT_EQ(log[1].message, WM_SETFOCUS);
    EXPECT_EQ(log[1].wParam, reinterpret_cast<WPARAM>(first_));
    ShowWindow(second_, SW_HIDE);
    EXPECT_EQ(GetFocus(), nullptr) << "a hidden window loses the focus";
}

// A Tab that moves the focus sends the keys queued behind it to the new focus.
TEST_F(Keyboard, TheTargetIsChosenWhenTheKeyIsTaken) {
    // The handler moves the focus while handling Tab's WM_KEYDOWN. 'X' was already queued, but its
    // target is chosen when it is taken, so `second_` types a lowercase "x" (no Shift is held) and
    // `first_` gets only Tab's "\t".
    SetHandler([this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (window == first_ && message == WM_KEYDOWN && wParam == VK_TAB) SetFocus(second_);
        return std::nullopt;
    });
    SetFocus(first_);
    Press(VK_TAB);
    Press('X');
    RunUntilIdle();
    EXPECT_EQ(CharsFor(second_), u"x");
    EXPECT_EQ(CharsFor(first_), u"\t");
}

// VK_OEM_2 types "/", and Shift with VK_OEM_7 types a double quote. Ctrl with a letter gives that
// letter's alphabet position, so V gives 0x16. KeyText::Follows marks text the host sends itself,
// so TranslateMessage adds nothing.
TEST_F(Keyboard, TranslateMessageTypesTheUsLayout) {
    struct Case {
        const char* what;
        std::vector<UINT> held;
        UINT key;
        KeyText text;
        std::u16string chars;
    };
    const Case cases[] = {
        {"a letter", {}, 'A', KeyText::None, u"a"},
        {"Shift makes capitals", {VK_SHIFT}, 'A', KeyText::None, u"A"},
        {"a digit", {}, '7', KeyText::None, u"7"},
        {"a shifted digit", {VK_SHIFT}, '1', KeyText::None, u"!"},
        {"punctuation", {}, VK_OEM_2, KeyText::None, u"/"},
        {"shifted punctuation", {VK_SHIFT}, VK_OEM_7, KeyText::None, u"\""},
        {"Ctrl+V is SYN", {VK_CONTROL}, 'V', KeyText::None, u"\x16"},
        {"Backspace", {}, VK_BACK, KeyText::None, u"\b"},
        {"Enter", {}, VK_RETURN, KeyText::None, u"\r"},
        {"an arrow types nothing", {}, VK_LEFT, KeyText::None, u""},
        {"a key whose text comes from the host is not translated", {}, 'A', KeyText::Follows, u""},
        {"Alt types nothing", {VK_MENU}, 'A', KeyText::None, u""},
    };
    SetFocus(first_);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        ClearLog();
        // Modifiers go down before the key and up after it, so every row starts with no key held.
        for (UINT held : row.held) InjectKeyDown(held, KeyText::None);
        Press(row.key, row.text);
        for (UINT held : row.held) InjectKeyUp(held);
        RunUntilIdle();
        EXPECT_EQ(CharsFor(first_), row.chars);
    }
}

// The host may queue Shift's release before the key it modifies is handled.
TEST_F(Keyboard, KeyStateIsAsOfTheMessageBeingHandled) {
    // Both flags start at the value that fails their check, so the test also fails if the handler
    // never sees 'A'.
    bool shiftSeen = false;
    bool asyncShiftSeen = true;
    SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == 'A') {
            shiftSeen = GetKeyState(VK_SHIFT) < 0;
            asyncShiftSeen = GetAsyncKeyState(VK_SHIFT) < 0;
        }
        return std::nullopt;
    });
    SetFocus(first_);
    InjectKeyDown(VK_SHIFT, KeyText::None);
    Press('A');
    // Shift's release is queued before 'A' is handled. GetKeyState then reads Shift as down, as of
    // that message, while GetAsyncKeyState reads it as already up.
    InjectKeyUp(VK_SHIFT);
    RunUntilIdle();
    EXPECT_TRUE(shiftSeen);
    EXPECT_FALSE(asyncShiftSeen);
    // Once every message has been handled, Shift reads as up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(Keyboard, TextArrivesAsUnitsInOrderWithTranslatedKeys) {
    SetFocus(first_);
    Press('A');
    // The emoji lies outside the 16-bit range and arrives as a surrogate pair: two WM_CHAR units,
    // after the "a" typed by the earlier key.
    InjectText(u"b\U0001F600c");
    RunUntilIdle();
    EXPECT_EQ(CharsFor(first_), u"ab\U0001F600c") << "a pair as two units in a row, after the key typed before";
}

TEST_F(Keyboard, NothingToReceiveKeysDropsThem) {
    SetFocus(nullptr);
    // Destroying the only top-level window leaves neither a focus nor a foreground window, so
    // InjectKeyDown returns false. A key code of 0 is refused as well.
    DestroyWindow(top_);
    RunUntilIdle();
    ASSERT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_FALSE(InjectKeyDown('A', KeyText::None));
    InjectKeyUp('A');
    EXPECT_FALSE(InjectKeyDown(0, KeyText::None)) << "0 is no key";
}

}  // namespace
