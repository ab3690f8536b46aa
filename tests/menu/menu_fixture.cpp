/*
 * Implements the pop-up menu fixture. SetUp makes a 240x320 screen and an owner window covering
 * it. The owner's class procedure appends each WM_COMMAND id to the shared commands_ list and
 * counts pen button messages. SetUp then installs RunNextStep as the menu's idle callback. Each
 * time the open menu calls it, one queued step runs, and it returns FALSE once the steps are used
 * up. TakeCommands drains the owner's queue before handing back what was recorded, so commands
 * posted as the menu closes are included.
 */
#include "menu/menu_fixture.h"

#include "platform/gdi.h"
#include "platform/screen.h"
#include "platform/window_host.h"

// These are static because the window procedure is a captureless lambda that cannot reach the
// fixture instance; SetUp resets both for each test.
std::vector<UINT> MenuTest::commands_;
int MenuTest::penMessages_ = 0;

namespace {

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

void MenuTest::SetUp() {
    ASSERT_TRUE(SetScreenSize(240, 320));
    ASSERT_TRUE(CreateScreen(240, 320));
    // The class is registered once per process; the function-local static keeps later SetUp calls
    // from registering it again.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpszClassName = u"MenuTestOwner";
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_COMMAND) commands_.push_back(static_cast<UINT>(wParam));
            if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) ++penMessages_;
            return OwnerProc(window, message, wParam, lParam);
        };
        return RegisterClassW(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    owner_ = CreateWindowExW(0, u"MenuTestOwner", u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    RunUntilIdle();
    commands_.clear();
    penMessages_ = 0;
    ClearMenuAnswers();
    SetMenuIdleCallback(&MenuTest::RunNextStep, this);
}

void MenuTest::TearDown() {
    SetMenuIdleCallback(nullptr, nullptr);
    ClearMenuAnswers();
    if (menu_) DestroyMenu(menu_);
    DestroyWindow(owner_);
    RunUntilIdle();
}

HMENU MenuTest::MakeMenu(std::initializer_list<const char16_t*> texts) {
    menu_ = CreatePopupMenu();
    UINT id = 100;
    for (const char16_t* text : texts) {
        if (std::u16string_view(text) == u"-")
            AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu_, MF_STRING, id++, text);
    }
    return menu_;
}

void MenuTest::TapEntry(int entry) {
    RECT row{};
    ASSERT_TRUE(GetOpenMenuEntryRect(entry, &row)) << "entry " << entry << " is not shown";
    Tap(Centre(row));
}

void MenuTest::Tap(POINT point) {
    InjectPenDown(point.x, point.y);
    InjectPenUp(point.x, point.y);
}

std::vector<UINT> MenuTest::TakeCommands() {
    RunUntilIdle();
    std::vector<UINT> taken;
    taken.swap(commands_);
    return taken;
}

BOOL MenuTest::RunNextStep(void* context) {
    auto* test = static_cast<MenuTest*>(context);
    // Steps run in the order Then() queued them, one per call; with no steps left this returns
    // FALSE without running anything.
    if (test->nextStep_ >= test->steps_.size()) return FALSE;
    test->steps_[test->nextStep_++]();
    return TRUE;
}
