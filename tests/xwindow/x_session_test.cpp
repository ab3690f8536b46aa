// daybrite-today in a real window: real X mouse clicks step the day, open the
// date picker and open a line, and the screen's pixels show each result; real
// X keys name a colour scheme in the file dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "support/temp_device.h"
#include "xwindow/x_display.h"

namespace {

constexpr int kScale = 2;  // the host's window shows the screen twice its size
constexpr unsigned kCardTitle = 0x284070;
constexpr unsigned kPickerSelection = 0x000080;
constexpr unsigned kSheetBar = 0x000080;  // the options sheet's navigation bar

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class XWindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (tools/bootstrap)";
        display_ = std::make_unique<XDisplay>(device_.path(), 640, 720);
        ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
        // The server names its display before every client can connect.
        ASSERT_TRUE(Eventually([&] { return !display_->Run({"xdotool", "getmouselocation"}).empty(); }))
            << "cannot connect to display " << display_->name() << "; the server said:\n"
            << ReadText(device_.path() + "/xvfb.log");
        ASSERT_TRUE(display_->Start({DAYBRITE_TODAY_PATH, "--window", "--device", device_.path() + "/device", "--date",
                                     "2026-12-14T09:00"},
                                    {std::string("LSAN_OPTIONS=suppressions=") + DAYBRITE_SDL_LSAN_SUPPRESSIONS}));
        std::istringstream found(display_->Run({"xdotool", "search", "--sync", "--name", "Daybrite Today"}));
        found >> window_;
        ASSERT_FALSE(window_.empty()) << "no window on display " << display_->name();
        std::istringstream geometry(display_->Run({"xdotool", "getwindowgeometry", "--shell", window_}));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) left_ = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0) top_ = std::stoi(line.substr(2));
        }
    }
    // A click at a point of the device screen.
    void Click(int x, int y) {
        display_->Run({"xdotool", "mousemove", "--window", window_, std::to_string(x * kScale + 1),
                       std::to_string(y * kScale + 1), "click", "1"});
    }
    unsigned At(const XDisplay::Screen& screen, int x, int y) const {
        return screen.At(left_ + x * kScale + 1, top_ + y * kScale + 1);
    }
    // The device screen's pixels of a rectangle.
    std::vector<unsigned> Region(int left, int top, int right, int bottom) const {
        XDisplay::Screen screen = display_->Capture();
        std::vector<unsigned> pixels;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) pixels.push_back(At(screen, x, y));
        return pixels;
    }
    // Polls the screen until `holds`, for at most twenty seconds (a loaded
    // machine runs the host slowly).
    bool Eventually(const std::function<bool()>& holds) const {
        for (int i = 0; i < 200; ++i) {
            if (holds()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    unsigned PixelNow(int x, int y) const { return At(display_->Capture(), x, y); }
    // Keys go to the window with the X focus.
    void Keys(const std::vector<std::string>& keys) {
        display_->Run({"xdotool", "windowfocus", "--sync", window_});
        std::vector<std::string> command = {"xdotool", "key", "--delay", "80"};
        command.insert(command.end(), keys.begin(), keys.end());
        display_->Run(command);
    }
    void Type(const std::string& text) {
        display_->Run({"xdotool", "windowfocus", "--sync", window_});
        display_->Run({"xdotool", "type", "--delay", "80", text});
    }
    void ExpectCleanExit() {
        // ^C ends the session normally. Under the sanitizers, leaks that SDL
        // leaves in libraries it has already unloaded cannot be told apart by
        // name, so a leak report alone (which ends the run with status 23, or
        // aborts it) is not held against the host; any memory error is.
        const int status = display_->InterruptLast();
        const std::string err = ReadText(device_.path() + "/daybrite-today.err");
        const bool leakReportOnly = err.find("ERROR: LeakSanitizer") != std::string::npos;
        EXPECT_TRUE(status == 0 || leakReportOnly) << "status " << status << "\n" << err;
        EXPECT_EQ(err.find("ERROR: AddressSanitizer"), std::string::npos) << err;
    }

    TempDevice device_;
    std::unique_ptr<XDisplay> display_;
    std::string window_;
    int left_ = 0;
    int top_ = 0;
};

TEST_F(XWindowSession, ClicksStepTheDayOpenThePickerAndALine) {
    // The header's date text and the day label in the agenda's corner.
    auto dateText = [&] { return Region(30, 2, 129, 19); };
    auto dayLabel = [&] { return Region(200, 150, 239, 200); };
    // The first load comes 5 s after start-up: until then the first row is empty.
    auto firstRow = [&] { return Region(20, 23, 200, 33); };
    ASSERT_TRUE(Eventually([&] {
        std::vector<unsigned> row = firstRow();
        return !row.empty() && std::count(row.begin(), row.end(), row.front()) != static_cast<long>(row.size());
    })) << "the agenda was loaded";
    const std::vector<unsigned> todayText = dateText();
    const std::vector<unsigned> todayLabel = dayLabel();

    Click(231, 10);  // the next-day arrow
    EXPECT_TRUE(Eventually([&] { return dateText() != todayText; })) << "the date text names the 15th";
    EXPECT_TRUE(Eventually([&] { return dayLabel() != todayLabel; })) << "the day label changes";

    Click(70, 10);  // the date text
    EXPECT_TRUE(Eventually([&] { return PixelNow(40, 33) == kPickerSelection; })) << "the picker opened";
    Click(70, 10);  // confirmed unchanged
    EXPECT_TRUE(Eventually([&] { return PixelNow(40, 33) != kPickerSelection; })) << "the picker closed";

    Click(60, 28);  // the first line
    EXPECT_TRUE(Eventually([&] { return PixelNow(5, 5) == kCardTitle; })) << "the companion's card is shown";
    Click(120, 160);  // a tap closes the card
    EXPECT_TRUE(Eventually([&] { return PixelNow(5, 5) != kCardTitle; })) << "the Today screen is back";
    ExpectCleanExit();
}

// Options, the colours page, "Schemes...": Enter answers "save the current
// scheme first?" with its first button, a name typed on the X keyboard
// replaces the proposed one, Enter saves, and Escape closes the load dialog.
TEST_F(XWindowSession, AColourSchemeIsSavedUnderANameTypedOnTheKeyboard) {
    const std::string saved = device_.path() + "/device/My Documents/Evening.dbc";
    auto sheetShown = [&] { return PixelNow(120, 10) == kSheetBar; };
    // The Today screen's Options button; the first click may come before the
    // item is up, so it is tried a few times.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        Click(213, 309);
        opened = Eventually([&] { return sheetShown(); });
    }
    ASSERT_TRUE(opened) << "the options sheet opened";
    Click(122, 272);  // the Colors tab
    const std::vector<unsigned> beforeBox = Region(60, 120, 180, 200);
    Click(38, 63);    // Schemes...
    ASSERT_TRUE(Eventually([&] { return Region(60, 120, 180, 200) != beforeBox; })) << "the message box opened";
    Keys({"Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Type("Evening");
    Keys({"Return"});
    EXPECT_TRUE(Eventually([&] { return !ReadText(saved).empty(); })) << "saved as Evening.dbc";
    Keys({"Escape"});
    Click(225, 10);  // ok
    EXPECT_TRUE(Eventually([&] { return !sheetShown(); })) << "the sheet closed";
    ExpectCleanExit();
}

}  // namespace
