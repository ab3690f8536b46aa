// daybrite-today in a real window: real X mouse clicks step the day, open the
// date picker and open a line; real keys and the wheel reach the item; real
// X keys name a colour scheme in the file dialog; the window takes its size
// from the display, keeps whole multiples when resized and remembers its
// size. The screen's pixels show each result.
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

constexpr int kDisplayWidth = 1000;
constexpr int kDisplayHeight = 1300;  // the largest window that fits: three times 240 x 320
constexpr unsigned kSurround = 0x303030;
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
        display_ = std::make_unique<XDisplay>(device_.path(), kDisplayWidth, kDisplayHeight);
        ASSERT_TRUE(display_->ok()) << "Xvfb did not start";
        // The server names its display before every client can connect.
        ASSERT_TRUE(Eventually([&] { return !display_->Run({"xdotool", "getmouselocation"}).empty(); }))
            << "cannot connect to display " << display_->name() << "; the server said:\n"
            << ReadText(device_.path() + "/xvfb.log");
        ASSERT_NO_FATAL_FAILURE(StartHost());
    }
    // Starts the host, finds its window and where the device screen is in it.
    void StartHost() {
        ASSERT_TRUE(display_->Start({DAYBRITE_TODAY_PATH, "--window", "--device", device_.path() + "/device", "--date",
                                     "2026-12-14T09:00"},
                                    {std::string("LSAN_OPTIONS=suppressions=") + DAYBRITE_SDL_LSAN_SUPPRESSIONS,
                                     "XDG_STATE_HOME=" + device_.path() + "/state"}));
        std::istringstream found(display_->Run({"xdotool", "search", "--sync", "--name", "Daybrite Today"}));
        window_.clear();
        found >> window_;
        ASSERT_FALSE(window_.empty()) << "no window on display " << display_->name();
        ReadGeometry();
    }
    void ReadGeometry() {
        std::istringstream geometry(display_->Run({"xdotool", "getwindowgeometry", "--shell", window_}));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) left_ = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0) top_ = std::stoi(line.substr(2));
            if (line.rfind("WIDTH=", 0) == 0) width_ = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height_ = std::stoi(line.substr(7));
        }
        scale_ = std::max(1, std::min(width_ / 240, height_ / 320));
        pictureLeft_ = (width_ - 240 * scale_) / 2;
        pictureTop_ = (height_ - 320 * scale_) / 2;
    }
    // A click at a point of the device screen.
    void Click(int x, int y) {
        display_->Run({"xdotool", "mousemove", "--window", window_, std::to_string(pictureLeft_ + x * scale_ + 1),
                       std::to_string(pictureTop_ + y * scale_ + 1), "click", "1"});
    }
    // Real key presses to the focused window, by X key name.
    void Keys(const std::vector<std::string>& names) {
        std::vector<std::string> command = {"xdotool", "windowfocus", "--sync", window_, "key", "--delay", "100"};
        command.insert(command.end(), names.begin(), names.end());
        display_->Run(command);
    }
    // Wheel notches over the device screen: button 4 turns up, 5 down.
    void WheelDown(int notches) {
        display_->Run({"xdotool", "mousemove", "--window", window_, std::to_string(pictureLeft_ + 120 * scale_),
                       std::to_string(pictureTop_ + 100 * scale_), "click", "--repeat", std::to_string(notches),
                       "--delay", "50", "5"});
    }
    unsigned At(const XDisplay::Screen& screen, int x, int y) const {
        return screen.At(left_ + pictureLeft_ + x * scale_ + 1, top_ + pictureTop_ + y * scale_ + 1);
    }
    // The host ended by ^C, as a user would; see the first test.
    void EndHost() {
        const int status = display_->InterruptLast();
        const std::string err = ReadText(device_.path() + "/daybrite-today.err");
        const bool leakReportOnly = err.find("ERROR: LeakSanitizer") != std::string::npos;
        EXPECT_TRUE(status == 0 || leakReportOnly) << "status " << status << "\n" << err;
        EXPECT_EQ(err.find("ERROR: AddressSanitizer"), std::string::npos) << err;
    }
    // The header's date text, and whether the agenda's first load came.
    std::vector<unsigned> DateText() const { return Region(30, 2, 129, 19); }
    bool Loaded() const {
        std::vector<unsigned> row = Region(20, 23, 200, 33);
        return !row.empty() && std::count(row.begin(), row.end(), row.front()) != static_cast<long>(row.size());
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
    void Type(const std::string& text) {
        display_->Run({"xdotool", "windowfocus", "--sync", window_});
        display_->Run({"xdotool", "type", "--delay", "80", text});
    }

    TempDevice device_;
    std::unique_ptr<XDisplay> display_;
    std::string window_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    int pictureLeft_ = 0;
    int pictureTop_ = 0;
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
    // ^C ends the session normally. Under the sanitizers, leaks that SDL
    // leaves in libraries it has already unloaded cannot be told apart by
    // name, so a leak report alone (which ends the run with status 23, or
    // aborts it) is not held against the host; any memory error is.
    EndHost();
}

TEST_F(XWindowSession, KeysAndTheWheelReachTheItem) {
    ASSERT_TRUE(Eventually([&] { return Loaded(); })) << "the agenda was loaded";
    const std::vector<unsigned> today = DateText();
    Keys({"Right", "Right"});
    EXPECT_TRUE(Eventually([&] { return DateText() != today; })) << "Right stepped the day";
    const std::vector<unsigned> stepped = DateText();
    Keys({"Left"});
    EXPECT_TRUE(Eventually([&] { return DateText() != stepped && DateText() != today; })) << "Left stepped back one";
    Keys({"Home"});
    EXPECT_TRUE(Eventually([&] { return DateText() == today; })) << "Home returned to today";

    // The demo's day holds more lines than the item shows, so the wheel moves them.
    auto lines = [&] { return Region(20, 23, 200, 120); };
    ASSERT_TRUE(Eventually([&] { return Loaded(); }));
    const std::vector<unsigned> top = lines();
    // Home's reload may still land and put the list back at its top, so a
    // notch is turned again until one has moved the lines.
    EXPECT_TRUE(Eventually([&] {
        WheelDown(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return lines() != top;
    })) << "the wheel scrolled the agenda";

    Keys({"o"});
    EXPECT_TRUE(Eventually([&] { return DateText() != today; })) << "O opened the options over the Today screen";
    EndHost();
}

TEST_F(XWindowSession, TheWindowFitsTheDisplayKeepsWholeMultiplesAndIsRemembered) {
    EXPECT_EQ(width_, 720) << "three times 240 fits a " << kDisplayWidth << "x" << kDisplayHeight << " display";
    EXPECT_EQ(height_, 960);
    ASSERT_TRUE(Eventually([&] { return Loaded(); }));

    display_->Run({"xdotool", "windowsize", "--sync", window_, "500", "1000"});
    ReadGeometry();
    ASSERT_EQ(width_, 500);
    ASSERT_EQ(scale_, 2) << "500 pixels wide hold the screen twice, not three times";
    EXPECT_TRUE(Eventually([&] { return display_->Capture().At(left_ + 5, top_ + 5) == kSurround; }))
        << "the rest of the window is filled";
    EXPECT_TRUE(Eventually([&] { return Loaded(); })) << "the agenda is drawn twice its size, centred";
    const std::vector<unsigned> before = DateText();
    Click(231, 10);  // the next-day arrow, where the picture now is
    EXPECT_TRUE(Eventually([&] { return DateText() != before; })) << "the pointer maps onto the moved picture";
    EndHost();

    std::istringstream saved(ReadText(device_.path() + "/state/daybrite/window"));
    int x = 0, y = 0, width = 0, height = 0;
    saved >> x >> y >> width >> height;
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 1000);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    EXPECT_EQ(width_, 500) << "the next session opens as the last one ended";
    EXPECT_EQ(height_, 1000);
    EndHost();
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
    EndHost();
}

}  // namespace
