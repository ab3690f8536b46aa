// The text forms of daybrite-reg: key arguments, value data given on the
// command line, and the NAME<TAB>TYPE<TAB>DATA lines it prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace daybrite::regtool {

struct KeyArgument {
    HKEY root;
    std::string rootName;  // HKEY_LOCAL_MACHINE ...
    std::u16string path;   // below the root, without a leading '\'
};

// "HKLM\X", "HKEY_CURRENT_USER\X", "\X" or "X" (HKLM). Empty when the text is
// not valid UTF-8.
std::optional<KeyArgument> ParseKey(const std::string& text);

struct ValueData {
    DWORD type;
    std::vector<BYTE> bytes;
};

// `type` is dword, sz or binary. On failure `error` says what is wrong.
std::optional<ValueData> ParseValueData(const std::string& type, const std::string& text, std::string& error);

// One output line without its newline: dword as decimal, sz as text (control
// characters written as \t, \n, \r or \xHH), binary and other types as
// lowercase hex.
std::string FormatValueLine(const std::string& name, DWORD type, const std::vector<BYTE>& data);

bool IsValidUtf8(const std::string& text);

}  // namespace daybrite::regtool
