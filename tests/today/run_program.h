// Runs daybrite-today as a child process in a given folder and collects its
// exit status and output, for the tests of the program as a user meets it.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// `workDir` is the child's current folder and holds its captured output.
ProgramRun RunToday(const std::vector<std::string>& arguments, const std::string& workDir);

// Width and height from a PNG file's header; {0, 0} when it is no PNG.
struct PngSize {
    int width = 0;
    int height = 0;
};
PngSize ReadPngSize(const std::string& path);
