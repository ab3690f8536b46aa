// Device paths ("\Windows\x.exe") onto host paths under the device root.
// Resolution is lexical: ".." may climb only within the root, and each
// component takes the spelling of an existing entry that matches it in any
// letter case, so files created as "Windows/x.exe" are found as "\WINDOWS\X.EXE".
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "pim/utf.h"
#include "platform/kernel.h"

using pim::Utf16ToUtf8;
using pim::Utf8ToUtf16;

namespace fs = std::filesystem;

namespace {

std::vector<std::u16string> SplitComponents(LPCWSTR path) {
    std::vector<std::u16string> parts;
    std::u16string current;
    for (LPCWSTR p = path;; ++p) {
        if (*p == u'\\' || *p == u'/' || *p == 0) {
            if (!current.empty()) parts.push_back(current);
            current.clear();
            if (*p == 0) break;
        } else {
            current += *p;
        }
    }
    return parts;
}

// The entry of `folder` named `component` in any case, else `component` itself.
std::string MatchEntry(const fs::path& folder, const std::u16string& component) {
    std::string wanted = Utf16ToUtf8(component);
    std::error_code error;
    if (fs::exists(folder / wanted, error)) return wanted;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (_wcsicmp(Utf8ToUtf16(name).c_str(), component.c_str()) == 0) return name;
    }
    return wanted;
}

}  // namespace

bool DevicePathToHostPath(LPCWSTR devicePath, char* hostPath, size_t capacity) {
    if (!devicePath || !hostPath) return false;
    std::vector<std::string> resolved;
    fs::path root = GetDeviceRoot();
    for (const std::u16string& component : SplitComponents(devicePath)) {
        if (component == u".") continue;
        if (component == u"..") {
            if (resolved.empty()) return false;
            resolved.pop_back();
            continue;
        }
        fs::path folder = root;
        for (const std::string& part : resolved) folder /= part;
        resolved.push_back(MatchEntry(folder, component));
    }
    std::string out = root.string();
    for (const std::string& part : resolved) out += "/" + part;
    if (out.size() + 1 > capacity) return false;
    std::memcpy(hostPath, out.c_str(), out.size() + 1);
    return true;
}
