// daybrite-reg: read and change the device registry from the shell.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pim/utf.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "reg_text.h"

using pim::Utf16ToUtf8;
using pim::Utf8ToUtf16;

using namespace daybrite;
using namespace daybrite::regtool;

namespace {

// Exit statuses as the usage text documents them: 0 done, 1 a registry call failed, 2 bad
// arguments or malformed data.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: daybrite-reg [--device DIR] COMMAND\n"
    "\n"
    "Reads and changes the registry of the device root (default: $DAYBRITE_DEVICE,\n"
    "else $XDG_DATA_HOME/daybrite/device).\n"
    "\n"
    "commands:\n"
    "  set KEY NAME dword N      set a 32-bit number (decimal, or hex with 0x)\n"
    "  set KEY NAME sz TEXT      set a string\n"
    "  set KEY NAME binary HEX   set bytes given as hex digits, e.g. 0a1b2c\n"
    "  query KEY [NAME]          print the key's values (or one value) as\n"
    "                            NAME<TAB>TYPE<TAB>DATA, one per line\n"
    "  delete KEY NAME           delete a value\n"
    "  export                    print the whole registry: a [KEY] line per key,\n"
    "                            then its values as query prints them\n"
    "\n"
    "KEY starts with HKLM\\, HKCU\\, HKCR\\ or HKEY_LOCAL_MACHINE\\ etc.; without one\n"
    "it is under HKEY_LOCAL_MACHINE. An empty NAME (\"\") is the key's default value.\n"
    "dword prints as decimal, binary as lowercase hex; control characters in sz\n"
    "text print as \\t, \\n, \\r or \\xHH.\n"
    "\n"
    "exit status: 0 done, 1 the registry refused (e.g. no such key or value),\n"
    "2 bad arguments or malformed data (nothing is changed).\n";

// Prints on stderr and returns the usage status, so callers can return its result directly.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "daybrite-reg: %s\n(run daybrite-reg --help for usage)\n", message.c_str());
    return kExitUsage;
}

// Turns the registry errors a user is likely to meet into words. Any other code prints as its
// number.
std::string Describe(LONG error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND: return "not found";
        case ERROR_BADDB: return "the registry file is not a registry database";
        case ERROR_REGISTRY_CORRUPT: return "the registry file is damaged";
        case ERROR_CANTOPEN: return "the registry file cannot be opened";
        case ERROR_ACCESS_DENIED: return "access denied";
        default: return "error " + std::to_string(error);
    }
}

int RegistryError(const std::string& what, LONG error) {
    std::fprintf(stderr, "daybrite-reg: %s: %s\n", what.c_str(), Describe(error).c_str());
    return kExitFailed;
}

// Closes the key when it goes out of scope.
struct OpenedKey {
    // Stays null when opening fails, so the destructor closes only keys that were actually opened.
    HKEY key = nullptr;
    ~OpenedKey() {
        if (key) RegCloseKey(key);
    }
};

// Reads value `index` of `key` whole: its size first, then the data (again
// when another process grew it in between).
LONG ReadValue(HKEY key, DWORD index, std::string& name, DWORD& type, std::vector<BYTE>& data) {
    std::vector<WCHAR> nameBuffer(16384);
    for (;;) {
        // Each call rewrites nameLength, so it is reset to the buffer size before both calls.
        DWORD nameLength = static_cast<DWORD>(nameBuffer.size());
        DWORD size = 0;
        // The null data pointer makes this call report only the type and the data size.
        LONG result = RegEnumValueW(key, index, nameBuffer.data(), &nameLength, nullptr, &type, nullptr, &size);
        if (result != ERROR_SUCCESS) return result;
        data.resize(size);
        nameLength = static_cast<DWORD>(nameBuffer.size());
        result = RegEnumValueW(key, index, nameBuffer.data(), &nameLength, nullptr, &type, data.data(), &size);
        // ERROR_MORE_DATA here means the value grew between the two calls, so the loop asks for
        // its size again.
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) return result;
        // Shrinks to the size actually written, which can be smaller than the first answer.
        data.resize(size);
        name = Utf16ToUtf8(nameBuffer.data());
        return ERROR_SUCCESS;
    }
}

void PrintValues(HKEY key) {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
    // Stops at the first index that does not read, whether at the end of the values or on an
    // error, so a key without values prints nothing.
    for (DWORD index = 0; ReadValue(key, index, name, type, data) == ERROR_SUCCESS; ++index)
        std::printf("%s\n", FormatValueLine(name, type, data).c_str());
}

// Data and name are checked before the key is touched, so malformed input exits 2 and creates
// nothing. The key is opened, or created when missing.
int Set(const KeyArgument& key, const std::string& name, const std::string& type, const std::string& text) {
    std::string error;
    std::optional<ValueData> value = ParseValueData(type, text, error);
    if (!value) return UsageError(error);
    if (!IsValidUtf8(name)) return UsageError("the value name is not valid UTF-8");
    OpenedKey opened;
    LONG result = RegCreateKeyExW(key.root, key.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened.key,
                                  nullptr);
    if (result != ERROR_SUCCESS) return RegistryError("cannot create the key", result);
    result = RegSetValueExW(opened.key, Utf8ToUtf16(name).c_str(), 0, value->type, value->bytes.data(),
                            static_cast<DWORD>(value->bytes.size()));
    return result == ERROR_SUCCESS ? kExitOk : RegistryError("cannot set " + name, result);
}

// With no name, every value prints through PrintValues. Otherwise one value is read in two calls:
// first its size, then its data.
int Query(const KeyArgument& key, const std::string* name) {
    OpenedKey opened;
    LONG result = RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_READ, &opened.key);
    if (result != ERROR_SUCCESS) return RegistryError("cannot open the key", result);
    if (!name) {
        PrintValues(opened.key);
        return kExitOk;
    }
    std::u16string wideName = Utf8ToUtf16(*name);
    DWORD type = 0, size = 0;
    // This call only sizes the buffer. A missing value stops at the check below with its error.
    result = RegQueryValueExW(opened.key, wideName.c_str(), nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size);
    if (result == ERROR_SUCCESS)
        result = RegQueryValueExW(opened.key, wideName.c_str(), nullptr, &type, data.data(), &size);
    if (result != ERROR_SUCCESS) return RegistryError("cannot read " + *name, result);
    // Keeps only the bytes the second call reported.
    data.resize(size);
    std::printf("%s\n", FormatValueLine(*name, type, data).c_str());
    return kExitOk;
}

int Delete(const KeyArgument& key, const std::string& name) {
    OpenedKey opened;
    LONG result = RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_WRITE, &opened.key);
    if (result != ERROR_SUCCESS) return RegistryError("cannot open the key", result);
    // A missing key and a missing value both exit 1, each with its own message.
    result = RegDeleteValueW(opened.key, Utf8ToUtf16(name).c_str());
    return result == ERROR_SUCCESS ? kExitOk : RegistryError("cannot delete " + name, result);
}

// Two characters are enough. ERROR_MORE_DATA, meaning the first name is too long for the buffer,
// also proves that a value exists.
bool HasValues(HKEY key) {
    WCHAR name[2];
    DWORD length = 2;
    LONG result = RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
    return result == ERROR_SUCCESS || result == ERROR_MORE_DATA;
}

// A root gets a [path] line only when it holds values, but every key below a root gets one even
// when empty. Children are visited depth-first, each opened and closed before the next.
void ExportKey(HKEY key, const std::string& path, bool isRoot) {
    if (!isRoot || HasValues(key)) {
        std::printf("[%s]\n", path.c_str());
        PrintValues(key);
    }
    std::vector<WCHAR> name(256);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        LONG result = RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS) break;
        OpenedKey child;
        // A child that cannot be opened is skipped together with its whole subtree.
        if (RegOpenKeyExW(key, name.data(), 0, KEY_READ, &child.key) != ERROR_SUCCESS) continue;
        ExportKey(child.key, path + "\\" + Utf16ToUtf8(name.data()), false);
    }
}

int Export() {
    // Opening a root reports an unusable file before anything is printed.
    HKEY probe = nullptr;
    LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &probe);
    if (result != ERROR_SUCCESS) return RegistryError("cannot read the registry", result);
    RegCloseKey(probe);
    // Roots print in this order: classes, current user, local machine.
    ExportKey(HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", true);
    ExportKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", true);
    ExportKey(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", true);
    return kExitOk;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return UsageError("no command given");
    const std::string& command = args[0];
    // Counts include the command word. set KEY NAME TYPE DATA is 5, so 'set HKLM\A n dword' with 4
    // gets 'set takes 4 arguments'. 0 marks an unknown command.
    size_t expected = command == "set" ? 5 : command == "delete" ? 3 : command == "export" ? 1 : 0;
    if (command == "query") {
        if (args.size() != 2 && args.size() != 3) return UsageError("query takes KEY [NAME]");
    } else if (expected == 0) {
        return UsageError("unknown command '" + command + "'");
    } else if (args.size() != expected) {
        return UsageError(command + " takes " + std::to_string(expected - 1) + " arguments");
    }
    // export takes no key, so it runs before ParseKey.
    if (command == "export") return Export();
    std::optional<KeyArgument> key = ParseKey(args[1]);
    if (!key) return UsageError("the key is not valid UTF-8");
    if (command == "set") return Set(*key, args[2], args[3], args[4]);
    if (command == "delete") return Delete(*key, args[2]);
    // Only query is left here. A third argument is the value name; without one, all values print.
    return Query(*key, args.size() == 3 ? &args[2] : nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    // Options may appear anywhere among the arguments. Everything else goes to Run in its original
    // order.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // --help wins even after other arguments, and nothing else runs.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (arg == "--device" || arg.rfind("--device=", 0) == 0) {
            // substr(9) drops '--device='. A trailing '--device' or a bare '--device=' gives an
            // empty folder and a usage error.
            std::string dir = arg == "--device" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(9);
            if (dir.empty()) return UsageError("--device needs a folder");
            // The device root is set before Run opens any key.
            SetDeviceRoot(dir.c_str());
            continue;
        }
        args.push_back(arg);
    }
    return Run(args);
}
