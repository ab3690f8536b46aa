/*
 * Gives each dialog test a 240 x 320 screen and a visible owner window covering it, and destroys
 * the window afterwards; RunUntilIdle lets the pending window messages settle after each step. The
 * owner class is registered once per process through a function-local static, so later tests reuse
 * it. The file helpers resolve paths under the test's temporary device root, creating any missing
 * directories before writing.
 */
#include "dialogs/dialog_fixture.h"

#include <filesystem>
#include <fstream>

#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"

void DialogTest::SetUp() {
    ASSERT_TRUE(SetScreenSize(240, 320));
    ASSERT_TRUE(CreateScreen(240, 320));
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpszClassName = u"DialogTestOwner";
        windowClass.lpfnWndProc = &DefWindowProcW;
        return RegisterClassW(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    owner_ = CreateWindowExW(0, u"DialogTestOwner", u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    RunUntilIdle();
}

void DialogTest::TearDown() {
    DestroyWindow(owner_);
    RunUntilIdle();
}

void DialogTest::WriteDeviceFile(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(device_.path()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool DialogTest::DeviceFileExists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::path(device_.path()) / relative);
}
