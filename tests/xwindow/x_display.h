// A virtual X display for one test: Xvfb with its framebuffer kept in a
// file, so the test reads the screen's pixels without any X client, and
// child processes started on it. Everything started is ended (by its id)
// when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class XDisplay {
public:
    // Starts Xvfb with a width x height x 24 screen; ok() tells whether it runs.
    XDisplay(const std::string& folder, int width, int height);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const { return number_ >= 0; }
    std::string name() const { return ":" + std::to_string(number_); }
    // Starts a program on the display with extra "NAME=value" entries;
    // its output goes to files in the folder. False when it did not start.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv);
    // Interrupts the last started program (SIGINT, as ^C would) and waits up
    // to ten seconds for it; its exit status, or -1 when it did not exit
    // normally in time.
    int InterruptLast();
    // Runs a program on the display to its end; returns its standard output.
    std::string Run(const std::vector<std::string>& argv) const;
    // The screen as it is now, pixels 0x00RRGGBB row by row; empty when the
    // framebuffer cannot be read.
    struct Screen {
        int width = 0;
        std::vector<unsigned> pixels;
        unsigned At(int x, int y) const { return pixels.empty() ? 0xFFFFFFFF : pixels[static_cast<size_t>(y) * width + x]; }
    };
    Screen Capture() const;

private:
    std::string folder_;
    int number_ = -1;
    pid_t server_ = -1;
    std::vector<pid_t> children_;
};

// Whether a program of that name is on the PATH.
bool OnPath(const std::string& program);
