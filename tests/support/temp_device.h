// A fresh device root in a temporary folder for the life of a test; removed
// afterwards. Makes the platform use it and restores the previous root.
#pragma once

#include <string>

class TempDevice {
public:
    TempDevice();
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};
