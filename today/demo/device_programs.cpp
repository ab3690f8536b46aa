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

// Returns empty when the device path cannot be placed under the root, so callers test empty()
// instead of a separate flag.
std::string HostPathOf(const char16_t* devicePath) {
    char hostPath[4096];
    return DevicePathToHostPath(devicePath, hostPath, sizeof hostPath) ? hostPath : "";
}

// The day comes from the clock the program inherited, else the machine's.
std::string StandInScript(const char* title) {
    // The day is the text of DAYBRITE_CLOCK up to its first space, so a value of the form "DAY
    // TIME" yields DAY. When the variable is unset or empty, the script runs date instead.
    return std::string("#!/bin/sh\n# A stand-in installed by daybrite-today.\n") +
           "day=\"${DAYBRITE_CLOCK%% *}\"\n[ -n \"$day\" ] || day=\"$(date +%Y-%m-%d)\"\n" + "echo \"" + title +
           "\"\necho \"Started on $day\"\n";
}

// A start that finds the programs as it would write them writes nothing.
bool IsInstalled(const std::string& path, const std::string& text) {
    struct stat status{};
    // The cheap checks come before any read: the file must be regular, have every bit of 0755 set
    // and be exactly the script's size. Only then is its content compared byte for byte.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & 0755) != 0755 ||
        status.st_size != static_cast<off_t>(text.size())) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string found(text.size(), '\0');
    // A short read makes read() fail, so a file that shrank after the stat counts as not
    // installed.
    return in.read(found.data(), static_cast<std::streamsize>(found.size())) && found == text;
}

bool IsCurrentCopy(const std::string& source, const std::string& target) {
    struct stat from{};
    struct stat to{};
    // The copy counts as current when it has the source's size and was modified strictly later
    // than the source. A rebuilt companion is newer than the old copy, so it is copied again. A
    // copy with the same second as the source is also copied again.
    return stat(source.c_str(), &from) == 0 && stat(target.c_str(), &to) == 0 && S_ISREG(to.st_mode) &&
           to.st_size == from.st_size && to.st_mtim.tv_sec > from.st_mtim.tv_sec;
}

bool WriteExecutable(const std::string& path, const std::string& text) {
    // Skipping an identical file leaves its modification time alone.
    if (IsInstalled(path, text)) return true;
    std::ofstream out(path, std::ios::trunc);
    out << text;
    out.close();
    // The stream is tested after close(), so a failed write or flush returns false without calling
    // chmod. On success, chmod sets 0755 whatever mode the new file was created with.
    return out && chmod(path.c_str(), 0755) == 0;
}

bool InstallCompanion(const std::string& companionPath, std::ostream& err) {
    std::error_code failure;
    // A missing companion and a failed copy are reported on err. A target that cannot be mapped
    // only returns false.
    if (!fs::is_regular_file(companionPath, failure)) {
        err << "daybrite-today: the companion program " << companionPath
            << " is missing; tapping a line or dragging a new item will do nothing\n";
        return false;
    }
    const std::string target = HostPathOf(u"\\windows\\deduzuvuve.exe");
    if (target.empty()) return false;
    // An unchanged companion is not rewritten on every start.
    if (IsCurrentCopy(companionPath, target)) return true;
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
    // Without /proc/self/exe the bare file name is returned, which is then resolved against the
    // working directory.
    if (failure) return kCompanionFileName;
    return (executable.parent_path() / kCompanionFileName).string();
}

bool ApplyDemoApplicationLocationIfMissing() {
    HKEY key = nullptr;
    // RegCreateKeyExW opens the key or creates it, so a missing key is not an error here.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAppLocationKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    DWORD size = 0;
    // Only the value's presence is tested, by asking for its size. Any existing value, whatever
    // its type or content, is kept and counts as written.
    bool written = RegQueryValueExW(key, u"AppLocn", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (!written) {
        // The byte count is sizeof(char16_t) per unit of the path, plus one unit for the
        // terminating null.
        const DWORD bytes = static_cast<DWORD>((wcslen(kDemoApplicationPath) + 1) * sizeof(char16_t));
        written = RegSetValueExW(key, u"AppLocn", 0, REG_SZ, reinterpret_cast<const BYTE*>(kDemoApplicationPath),
                                 bytes) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return written;
}
