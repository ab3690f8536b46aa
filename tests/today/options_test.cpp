// The command line and the small values it and the scripts read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "today/options.h"
#include "today/script/text_parse.h"

namespace {

// A refused command line and a piece of text its error must contain; only containment is checked,
// so the rest of the message may differ.
struct RefusedCase {
    std::vector<std::string> arguments;
    const char* messagePart;
};

TEST(TodayOptions, AcceptsEveryOptionWithItsValue) {
    // The --filler=400 form shows that a value can also be given after "=" instead of as the next
    // word.
    TodayOptionsResult result = ParseTodayOptions(
        {"--device", "/tmp/d", "--screen", "320x240", "--locale", "de-DE", "--date", "2026-12-14T09:30", "--tz",
         "Europe/Berlin", "--headless", "--png", "a.png", "--print-agenda", "--filler=400", "--module", "m.so"});
    ASSERT_EQ(result.error, "");
    const TodayOptions& options = result.options;
    EXPECT_EQ(options.device, "/tmp/d");
    EXPECT_EQ(options.screenWidth, 320);
    EXPECT_EQ(options.screenHeight, 240);
    EXPECT_EQ(options.locale, "de-DE");
    ASSERT_TRUE(options.date);
    EXPECT_EQ(options.date->wYear, 2026);
    EXPECT_EQ(options.date->wDay, 14);
    EXPECT_EQ(options.date->wHour, 9);
    EXPECT_EQ(options.date->wMinute, 30);
    // Nobody passes the weekday; the parser works it out from the date, counting from Sunday as 0
    // in the SYSTEMTIME way.
    EXPECT_EQ(options.date->wDayOfWeek, 1);  // a Monday
    EXPECT_EQ(options.timeZone, "Europe/Berlin");
    EXPECT_EQ(options.mode, TodayMode::Headless);
    EXPECT_EQ(options.pngPath, "a.png");
    EXPECT_TRUE(options.printAgenda);
    EXPECT_EQ(options.fillerHeight, 400);
    EXPECT_EQ(options.modulePath, "m.so");
}

TEST(TodayOptions, RefusesBadCommandLinesWithTheReason) {
    // 9000 as a height and 0 as a width are both out of range. 24:00 shows that hours run 0 to 23.
    // A flag written with =value is reported as an unknown option under its bare name.
    const RefusedCase cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--device"}, "--device needs a value"},
        {{"--screen", "240"}, "--screen"},
        {{"--screen", "0x320"}, "--screen"},
        {{"--screen", "240x9000"}, "--screen"},
        {{"--locale", "xx-YY"}, "known locales: en-US"},
        {{"--date", "2026-02-30T09:00"}, "--date"},
        {{"--date", "2026-12-14 09:00"}, "--date"},
        {{"--date", "2026-12-14T24:00"}, "--date"},
        {{"--filler", "-1"}, "--filler"},
        {{"--filler", "tall"}, "--filler"},
        {{"--window", "--headless"}, "exclude each other"},
        {{"--window", "--png", "x.png"}, "cannot be combined with --window"},
        {{"--window", "--script", "s.txt"}, "cannot be combined with --window"},
        {{"--print-agenda=yes"}, "unknown option --print-agenda"},
        {{"--scale", "0"}, "--scale wants a whole number from 1 to 6"},
        {{"--scale", "7"}, "--scale wants a whole number from 1 to 6"},
        {{"--scale", "2.5"}, "--scale wants"},
        {{"--scale", "2", "--png", "x.png"}, "--scale sizes the window"},
        {{"--scale", "2", "--headless"}, "--scale sizes the window"},
    };
    // The arguments are joined into one string for SCOPED_TRACE, so a failure names the command
    // line that caused it.
    for (const RefusedCase& refused : cases) {
        std::string line;
        for (const std::string& word : refused.arguments) line += word + " ";
        SCOPED_TRACE(line);
        TodayOptionsResult result = ParseTodayOptions(refused.arguments);
        // An empty error fails this check just as a different reason would, because the fragment
        // is not found in it.
        EXPECT_NE(result.error.find(refused.messagePart), std::string::npos) << result.error;
    }
}

TEST(TodayOptions, ScaleIsTheWindowsWholeMagnification) {
    // The values 1 and 6 below are the bounds accepted; 0 and 7 are refused in the cases above.
    EXPECT_EQ(ParseTodayOptions({}).options.scale, 0) << "none asked: the display decides";
    for (int scale : {1, 6}) {
        TodayOptionsResult result = ParseTodayOptions({"--window", "--scale", std::to_string(scale)});
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.options.scale, scale);
    }
}

TEST(TodayOptions, HelpWinsOverOtherProblems) {
    // Without --help this combination is refused, but here help is set and the error stays empty.
    TodayOptionsResult result = ParseTodayOptions({"--window", "--png", "x.png", "--help"});
    EXPECT_TRUE(result.options.help);
    EXPECT_EQ(result.error, "");
}

TEST(TodayOptions, ModeFollowsTheDisplayUnlessATaskOrAnOptionDecides) {
    // display is the value DISPLAY is set to, and nullptr means DISPLAY is unset for that case.
    struct Case {
        const char* display;
        std::vector<std::string> arguments;
        TodayMode expected;
    };
    const Case cases[] = {
        {":0", {}, TodayMode::Window},
        {nullptr, {}, TodayMode::Headless},
        {":0", {"--png", "x.png"}, TodayMode::Headless},
        {":0", {"--script", "s.txt"}, TodayMode::Headless},
        {":0", {"--headless"}, TodayMode::Headless},
        {nullptr, {"--window"}, TodayMode::Window},
    };
    // getenv can return null, so an unset variable is saved as an empty string and restored as
    // unset.
    std::string savedDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string savedWayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    // WAYLAND_DISPLAY is cleared for the whole loop, so DISPLAY alone decides between a window and
    // headless.
    unsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.display ? c.display : "no display") << " " << c.arguments.size());
        if (c.display) setenv("DISPLAY", c.display, 1);
        else unsetenv("DISPLAY");
        // --png, --script and --headless force Headless even when there is a display; --window
        // forces Window when there is none.
        EXPECT_EQ(ResolveTodayMode(ParseTodayOptions(c.arguments).options), c.expected);
    }
    if (savedDisplay.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", savedDisplay.c_str(), 1);
    // WAYLAND_DISPLAY is put back only if it had a value before the test.
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(TodayTextParse, Durations) {
    struct Case {
        const char* text;
        std::optional<ULONGLONG> milliseconds;
    };
    // A unit suffix must follow a whole number with no space and no sign. 720h is 720 × 3600000 =
    // 2592000000 ms and is accepted, while 721h and 43201m, one hour and one minute past it, are
    // refused; 720 hours (43200 minutes) is the largest duration accepted.
    const Case cases[] = {
        {"500ms", 500},  {"5s", 5000},     {"2m", 120000}, {"1h", 3600000}, {"0s", 0},
        {"5", {}},       {"5 s", {}},      {"-5s", {}},    {"1.5s", {}},    {"5d", {}},
        {"", {}},        {"43201m", {}},      {"721h", {}},   {"720h", 720ULL * 3600000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDuration(c.text), c.milliseconds);
    }
}

TEST(TodayTextParse, IntegersKeepTheirSignAndRange) {
    // Only one leading sign is allowed, trailing text is refused, and an eleven-digit number
    // beyond the parser's range gives nullopt rather than a wrapped value.
    EXPECT_EQ(ParseInteger("-12"), -12);
    EXPECT_EQ(ParseInteger("+7"), 7);
    EXPECT_EQ(ParseInteger("+-7"), std::nullopt);
    EXPECT_EQ(ParseInteger("12px"), std::nullopt);
    EXPECT_EQ(ParseInteger("99999999999"), std::nullopt);
}

TEST(TodayTextParse, DatesAreCheckedAgainstTheCalendar) {
    // 2024 is a leap year and 2025 is not. April has 30 days, minute 60 is refused, and the hour
    // needs two digits.
    EXPECT_TRUE(ParseLocalDateTime("2024-02-29T23:59"));
    EXPECT_FALSE(ParseLocalDateTime("2025-02-29T12:00"));
    EXPECT_FALSE(ParseLocalDateTime("2026-04-31T12:00"));
    EXPECT_FALSE(ParseLocalDateTime("2026-12-14T09:60"));
    EXPECT_FALSE(ParseLocalDateTime("2026-12-14T9:00"));
}

}  // namespace
