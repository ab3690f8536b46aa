/*
 * Starts programs without waiting for them. StartProgram passes a path straight to CreateProcessW,
 * and StartRegisteredApplication first reads that path from the registry.
 */
#include "plugin/input/launch_program.h"

#include "platform/process.h"
#include "platform/registry.h"
#include "platform/window.h"

namespace {

// The value is read as the device stores it: at most 260 bytes of text.
constexpr DWORD kAppLocationBytes = 260;

}  // namespace

void StartProgram(LPCWSTR path) {
    // A writable one-character buffer, since CreateProcessW may write to its command line.
    WCHAR emptyCommandLine[1] = {};
    PROCESS_INFORMATION info{};
    CreateProcessW(path, emptyCommandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info);
}

void StartRegisteredApplication() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAppLocationKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    // One zeroed WCHAR more than the 260 bytes the query may fill, so the text stays terminated
    // even when the value fills the whole size.
    WCHAR path[kAppLocationBytes / sizeof(WCHAR) + 1] = {};
    DWORD size = kAppLocationBytes;
    DWORD type = 0;
    LONG read = RegQueryValueExW(key, kAppLocationValue, nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ || !path[0]) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    StartProgram(path);
}
