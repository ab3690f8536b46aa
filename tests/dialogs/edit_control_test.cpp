// The "Edit" control driven by the host's keyboard and stylus: typing,
// moving, selecting and deleting as a table of key sequences; surrogate pairs
// and CR LF never split; the limit, ES_NUMBER, read-only, the clipboard, the
// notifications to the parent and scrolling.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"

namespace {

// Passed as the child's menu handle, so it becomes the control id that ParentProc filters
// WM_COMMAND on.
constexpr int kEditId = 5;

// What the parent heard from the edit.
std::vector<WORD> notifications;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The high word of wParam is the notification code; the low word is the sender's id.
    if (message == WM_COMMAND && LOWORD(wParam) == kEditId) notifications.push_back(HIWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

// One step of the table: text typed, or a key with modifiers.
struct Step {
    // Press checks a non-empty text first and then ignores the key and the modifiers.
    std::u16string text;
    UINT key = 0;
    bool shift = false;
    bool control = false;
};
Step Type(std::u16string text) { return Step{std::move(text)}; }
Step Key(UINT key) { return Step{u"", key}; }
Step Shift(UINT key) { return Step{u"", key, true}; }
Step Ctrl(UINT key) { return Step{u"", key, false, true}; }

// One table row: style is added to ES_AUTOHSCROLL, start is the initial text with the caret at its
// end, and selStart and selEnd are the expected EM_GETSEL offsets in UTF-16 units.
struct EditCase {
    const char* what;
    DWORD style;
    std::u16string start;
    std::vector<Step> steps;
    std::u16string text;
    DWORD selStart;
    DWORD selEnd;
};

class EditControlTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        InitCommonControls();
        // The static makes the class register once per process; a second RegisterClassW with the
        // same name would fail in later tests.
        static const bool registered = [] {
            WNDCLASSW windowClass{};
            windowClass.lpszClassName = u"EditTestParent";
            windowClass.lpfnWndProc = &ParentProc;
            return RegisterClassW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        parent_ = CreateWindowExW(0, u"EditTestParent", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 320, owner_, nullptr,
                                  nullptr, nullptr);
        LOGFONTW face{};
        // A negative height asks for a character height of 11 pixels rather than a cell height.
        face.lfHeight = -11;
        lstrcpynW(face.lfFaceName, u"Tahoma", LF_FACESIZE);
        font_ = CreateFontIndirectW(&face);
        notifications.clear();
    }
    void TearDown() override {
        // Destroying the parent also destroys its edits, so the font they use is deleted only
        // afterwards.
        DestroyWindow(parent_);
        DeleteObject(font_);
        DialogTest::TearDown();
    }

    HWND MakeEdit(DWORD style, const std::u16string& text, int width = 150) {
        HWND edit = CreateWindowExW(0, WC_EDIT, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10,
                                    width, 20, parent_, reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        SetFocus(edit);
        // The caret goes to the end of the initial text, which is where every table row starts.
        SendMessageW(edit, EM_SETSEL, text.size(), text.size());
        RunUntilIdle();
        // Notifications from creation, focus and selection are dropped, so each test sees only the
        // ones its own steps cause.
        notifications.clear();
        return edit;
    }

    static void Press(const Step& step) {
        if (!step.text.empty()) {
            InjectText(step.text);
        } else {
            // Modifiers go down before the key and come up after it in reverse order, so the edit
            // sees them held during the key.
            if (step.shift) InjectKeyDown(VK_SHIFT, KeyText::None);
            if (step.control) InjectKeyDown(VK_CONTROL, KeyText::None);
            InjectKeyDown(step.key, KeyText::None);
            InjectKeyUp(step.key);
            if (step.control) InjectKeyUp(VK_CONTROL);
            if (step.shift) InjectKeyUp(VK_SHIFT);
        }
        // Runs until idle so the next step or check sees the result.
        RunUntilIdle();
    }

    static std::u16string Text(HWND edit) {
        WCHAR buffer[256] = {};
        // 256 units hold every text used here; the longest is 60.
        GetWindowTextW(edit, buffer, 256);
        return buffer;
    }
    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        // 99 lies beyond every text used here, so a field that EM_GETSEL leaves unwritten shows up
        // as 99.
        DWORD start = 99;
        DWORD end = 99;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static POINT ScreenPoint(HWND edit, int x) {
        // y=10 is half of the edit's 20-pixel height; x is a client x.
        POINT point{x, 10};
        ClientToScreen(edit, &point);
        return point;
    }

    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
};

// One code point in two UTF-16 units, so every offset after it counts 2.
const std::u16string kGrin = u"\U0001F600";  // a surrogate pair

TEST_F(EditControlTest, KeySequencesGiveTheTextAndSelection) {
    // Worked rows: "a", the pair and "b" take 4 units, so the caret ends at 4. In "ab\r\nc" the CR
    // LF counts 2, giving 5. Up from the end of "de" (column 2) lands on column 2 of the line
    // above, offset 2. Shift+Left then Shift+Delete cuts "c", and pasting it at Home gives "cab"
    // with the caret at 1.
    const EditCase cases[] = {
        {"typing appends at the caret", 0, u"", {Type(u"abc")}, u"abc", 3, 3},
        {"Left twice, then typing inserts", 0, u"abc", {Key(VK_LEFT), Key(VK_LEFT), Type(u"X")}, u"aXbc", 2, 2},
        {"Home then Shift+End selects all; typing replaces it",
         0, u"abc", {Key(VK_HOME), Shift(VK_END), Type(u"Z")}, u"Z", 1, 1},
        {"Shift+Left selects back from the caret", 0, u"abcd", {Shift(VK_LEFT), Shift(VK_LEFT)}, u"abcd", 2, 4},
        {"Left with a selection goes to its start", 0, u"abcd", {Shift(VK_LEFT), Shift(VK_LEFT), Key(VK_LEFT)},
         u"abcd", 2, 2},
        {"Backspace deletes before the caret", 0, u"abc", {Key(VK_BACK)}, u"ab", 2, 2},
        {"Delete deletes after the caret", 0, u"abc", {Key(VK_HOME), Key(VK_DELETE)}, u"bc", 0, 0},
        {"Backspace deletes a selection", 0, u"abcd", {Shift(VK_LEFT), Shift(VK_LEFT), Key(VK_BACK)}, u"ab", 2, 2},
        {"Backspace at the start changes nothing", 0, u"ab", {Key(VK_HOME), Key(VK_BACK)}, u"ab", 0, 0},
        {"End after Home", 0, u"abc", {Key(VK_HOME), Key(VK_END)}, u"abc", 3, 3},
        {"typed pair is one character", 0, u"a", {Type(kGrin), Type(u"b")}, u"a" + kGrin + u"b", 4, 4},
        {"Backspace takes a whole pair", 0, u"a" + kGrin, {Key(VK_BACK)}, u"a", 1, 1},
        {"Delete takes a whole pair", 0, u"a" + kGrin + u"b", {Key(VK_HOME), Key(VK_RIGHT), Key(VK_DELETE)},
         u"ab", 1, 1},
        {"Left steps over a pair", 0, u"a" + kGrin + u"b", {Key(VK_LEFT), Key(VK_LEFT)}, u"a" + kGrin + u"b", 1, 1},
        {"Shift+Left selects a whole pair", 0, kGrin, {Shift(VK_LEFT)}, kGrin, 0, 2},
        {"a lone high surrogate is dropped", 0, u"", {Type(u"\xD83D"), Type(u"x")}, u"x", 1, 1},
        {"Ctrl+C then Ctrl+V copies", 0, u"abc",
         {Key(VK_HOME), Shift(VK_RIGHT), Shift(VK_RIGHT), Ctrl('C'), Key(VK_END), Ctrl('V')}, u"abcab", 5, 5},
        {"Ctrl+X cuts, Ctrl+V puts it back elsewhere", 0, u"abc",
         {Key(VK_HOME), Shift(VK_RIGHT), Ctrl('X'), Key(VK_END), Ctrl('V')}, u"bca", 3, 3},
        {"Shift+Delete cuts, Shift+Insert pastes", 0, u"abc",
         {Shift(VK_LEFT), Shift(VK_DELETE), Key(VK_HOME), Shift(VK_INSERT)}, u"cab", 1, 1},
        {"Enter in a multi-line edit starts a line", ES_MULTILINE, u"ab", {Key(VK_RETURN), Type(u"c")},
         u"ab\r\nc", 5, 5},
        {"Backspace takes CR LF as one", ES_MULTILINE, u"ab", {Key(VK_RETURN), Key(VK_BACK)}, u"ab", 2, 2},
        {"Home goes to the start of the line", ES_MULTILINE, u"ab\r\ncd", {Key(VK_HOME)}, u"ab\r\ncd", 4, 4},
        {"Up keeps the column", ES_MULTILINE, u"abc\r\nde", {Key(VK_UP)}, u"abc\r\nde", 2, 2},
        {"Enter does nothing in a single-line edit", 0, u"ab", {Key(VK_RETURN)}, u"ab", 2, 2},
        {"ES_NUMBER takes digits only", ES_NUMBER, u"", {Type(u"1"), Type(u"a"), Type(u"2")}, u"12", 2, 2},
        {"read-only takes no typing", ES_READONLY, u"ab", {Type(u"x"), Key(VK_BACK)}, u"ab", 2, 2},
    };
    // Each row builds its own edit and destroys it, so text and selection don't carry over;
    // SCOPED_TRACE names the row in any failure.
    for (const EditCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Every row adds ES_AUTOHSCROLL, so typing is not cut off at the edit's width, which
        // happens without it, as a later test shows.
        HWND edit = MakeEdit(ES_AUTOHSCROLL | row.style, row.start);
        for (const Step& step : row.steps) Press(step);
        EXPECT_EQ(Text(edit), row.text);
        EXPECT_EQ(Selection(edit), std::make_pair(row.selStart, row.selEnd));
        DestroyWindow(edit);
    }
}

TEST_F(EditControlTest, TheLimitCutsTypingAndPastingButNeverSplitsAPair) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"");
    // With a limit of 3, "ab" fills 2 units and leaves one, too few for the two-unit pair.
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
    ResetBeepRecord();
    Press(Type(u"ab" + kGrin));
    EXPECT_EQ(Text(edit), u"ab") << "one unit left: the pair does not fit, and is not split";
    // The dropped pair causes one beep.
    EXPECT_EQ(GetBeepCount(), 1u);
    // Only "c" fits the last unit.
    Press(Type(u"cd"));
    EXPECT_EQ(Text(edit), u"abc");
    // 0 to -1 selects everything, so the replacement has all 3 units and is cut after "wxy".
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"wxyz"));
    EXPECT_EQ(Text(edit), u"wxy") << "a replacement is cut to the limit too";
    // At least one EN_MAXTEXT reached the parent while text was being cut.
    EXPECT_NE(std::count(notifications.begin(), notifications.end(), EN_MAXTEXT), 0);
}

TEST_F(EditControlTest, SetSelectionSnapsToCharacterStarts) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"a" + kGrin + u"b");
    // In "a", pair, "b", the pair's two units sit at offsets 1 and 2.
    SendMessageW(edit, EM_SETSEL, 0, 2);  // 2 is inside the pair
    // The end, 2, falls between the halves and moves back to 1, the pair's start.
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{1}));
    // An end of -1 means the end of the text, unit 4.
    SendMessageW(edit, EM_SETSEL, 1, -1);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{1}, DWORD{4}));
    // With null pointers the start and end come back packed into the result.
    const LRESULT packed = SendMessageW(edit, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(packed), 1);
    EXPECT_EQ(HIWORD(packed), 4);
    // The caret is expected to stay at 4, where the selection ended.
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{4}, DWORD{4})) << "-1 drops the selection";
}

TEST_F(EditControlTest, ReadOnlyStillCopiesAndCanBeLifted) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"keep");
    EXPECT_TRUE(SendMessageW(edit, EM_SETREADONLY, TRUE, 0));
    // The caret is at the end, so Shift+Home selects all of "keep".
    Press(Shift(VK_HOME));
    Press(Ctrl('X'));
    EXPECT_EQ(Text(edit), u"keep") << "cutting a read-only edit only copies";
    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    // End, then paste appends the copied "keep".
    Press(Key(VK_END));
    Press(Ctrl('V'));
    EXPECT_EQ(Text(edit), u"keepkeep");
}

TEST_F(EditControlTest, ParentHearsFocusAndEveryChange) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"");
    // Removing the focus and giving it back gives EN_KILLFOCUS, then EN_SETFOCUS.
    SetFocus(nullptr);
    SetFocus(edit);
    Press(Type(u"ab"));
    SetWindowTextW(edit, u"new");
    // Three EN_CHANGE in all, for the two typed characters and for SetWindowTextW.
    const std::vector<WORD> expected = {EN_KILLFOCUS, EN_SETFOCUS, EN_CHANGE, EN_CHANGE, EN_CHANGE};
    EXPECT_EQ(notifications, expected);
    EXPECT_EQ(GetWindowTextLengthW(edit), 3);
    WCHAR small[3];
    // A 3-unit buffer holds two characters and the terminator; the result counts only the two
    // characters.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(small)), 2);
    EXPECT_EQ(std::u16string(small), u"ne");
}

TEST_F(EditControlTest, TapGivesFocusAndDraggingSelects) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"hello world");
    SetFocus(nullptr);
    // x=3 lies before the first letter, and x=140 lies past the end of "hello world" in the
    // 150-pixel edit, so the drag covers all 11 characters.
    const POINT start = ScreenPoint(edit, 3);
    const POINT end = ScreenPoint(edit, 140);
    InjectPenDown(start.x, start.y);
    InjectPenMove((start.x + end.x) / 2, start.y);
    InjectPenMove(end.x, end.y);
    InjectPenUp(end.x, end.y);
    RunUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{11}));
}

TEST_F(EditControlTest, WithoutAutoScrollTheTextStopsAtTheWidth) {
    const std::u16string longText(60, u'w');
    // 60 pixels wide, too narrow for 60 'w' characters.
    HWND fixedEdit = MakeEdit(0, u"", 60);
    Press(Type(longText));
    const int fixedLength = GetWindowTextLengthW(fixedEdit);
    EXPECT_GT(fixedLength, 0);
    EXPECT_LT(fixedLength, 60) << "the text stops where the edit's width ends";
    DestroyWindow(fixedEdit);
    HWND scrolling = MakeEdit(ES_AUTOHSCROLL, u"", 60);
    Press(Type(longText));
    EXPECT_EQ(GetWindowTextLengthW(scrolling), 60);
}

// The caret stays in view: after typing past the right edge, the last
// characters are drawn and the first are scrolled away.
TEST_F(EditControlTest, AutoScrollKeepsTheCaretInView) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, u"", 60);
    // Forty narrow i's and then four wide W's run far past 60 pixels, so the caret at the end is
    // in view only if the text scrolled.
    Press(Type(std::u16string(40, u'i') + u"WWWW"));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 60, 20);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // WM_PRINTCLIENT draws the client area into the memory bitmap, so its pixels can be read
    // without the screen.
    SendMessageW(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0);
    int darkRight = 0;
    int darkLeft = 0;
    // The loops skip a few pixels at each edge and count a pixel with red under 128 as ink; x=30
    // splits the 60-pixel width in half.
    for (int y = 2; y < 18; ++y) {
        for (int x = 3; x < 57; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (GetRValue(pixel) < 128) (x >= 30 ? darkRight : darkLeft)++;
        }
    }
    EXPECT_GT(darkRight, darkLeft) << "the wide letters at the end show at the right";
    // The old bitmap goes back in before the new one is deleted, because a GDI object must not be
    // deleted while it is selected into a DC.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
