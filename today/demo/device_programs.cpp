#include "today/demo/device_programs.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "platform/kernel.h"
#include "platform/registry.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanionFileName = "deduzuvuve";
constexpr const char16_t* kAppLocationKey = u"\\SOFTWARE\\Quillmark, Inc.\\Daybrite App";

struct StandIn {
    const char16_t* devicePath;
    const char* title;
};

constexpr StandIn kStandIns[] = {
    {u"\\windows\\calendar.exe", "Calendar"},
    {u"\\windows\\tasks.exe", "Tasks"},
    {kDemoApplicationPath, "Daybrite"},
};

std::string HostPathOf(const char16_t* devicePath) {
    char hostPath[4096];
    return DevicePathToHostPath(devicePath, hostPath, sizeof hostPath) ? hostPath : "";
}

// The day comes from the clock the program inherited, else the machine's.
std::string StandInScript(const char* title) {
    return std::string("#!/bin/sh\n# A stand-in installed by daybrite-today.\n") +
           "day=\"${DAYBRITE_CLOCK%% *}\"\n[ -n \"$day\" ] || day=\"$(date +%Y-%m-%d)\"\n" + "echo \"" + title +
           "\"\necho \"Started on $day\"\n";
}

bool WriteExecutable(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    out.close();
    return out && chmod(path.c_str(), 0755) == 0;
}

bool InstallCompanion(const std::string& companionPath, std::ostream& err) {
    std::error_code failure;
    if (!fs::is_regular_file(companionPath, failure)) {
        err << "daybrite-today: the companion program " << companionPath
            << " is missing; tapping a line or dragging a new item will do nothing\n";
        return false;
    }
    const std::string target = HostPathOf(u"\\windows\\deduzuvuve.exe");
    if (target.empty()) return false;
    // Copied, not linked: the device only starts programs inside its root.
    fs::copy_file(companionPath, target, fs::copy_options::overwrite_existing, failure);
    if (failure) err << "daybrite-today: cannot install the companion: " << failure.message() << '\n';
    return !failure;
}

}  // namespace

bool InstallDevicePrograms(const std::string& companionPath, std::ostream& err) {
    bool complete = InstallCompanion(companionPath, err);
    for (const StandIn& standIn : kStandIns) {
        const std::string path = HostPathOf(standIn.devicePath);
        if (path.empty() || !WriteExecutable(path, StandInScript(standIn.title))) complete = false;
    }
    return complete;
}

std::string DefaultCompanionPath() {
    std::error_code failure;
    fs::path executable = fs::read_symlink("/proc/self/exe", failure);
    if (failure) return kCompanionFileName;
    return (executable.parent_path() / kCompanionFileName).string();
}

bool ApplyDemoApplicationLocationIfMissing() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAppLocationKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    DWORD size = 0;
    bool written = RegQueryValueExW(key, u"AppLocn", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (!written) {
        const DWORD bytes = static_cast<DWORD>((wcslen(kDemoApplicationPath) + 1) * sizeof(char16_t));
        written = RegSetValueExW(key, u"AppLocn", 0, REG_SZ, reinterpret_cast<const BYTE*>(kDemoApplicationPath),
                                 bytes) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return written;
}
