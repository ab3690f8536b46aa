/*
 * Converts between the tool's text and registry data. ParseKey splits a key argument into a root
 * handle and a UTF-16 path. ParseValueData turns a type word and its text into the bytes stored.
 * FormatValueLine turns stored bytes back into a NAME<TAB>TYPE<TAB>DATA line. Strings travel as
 * little-endian UTF-16 ended by a zero unit, and dwords as four little-endian bytes. Parsers
 * report failure as an empty optional with a message in `error`.
 */
#include "reg_text.h"

#include <cstdio>
#include <cstring>

#include "pim/utf.h"

using pim::Utf16ToUtf8;
using pim::Utf8ToUtf16;

namespace daybrite::regtool {

namespace {

struct Root {
    const char* shortName;
    const char* longName;
    HKEY key;
};

// ParseKey searches in this order, and each root matches by either its short or its long name.
const Root kRoots[] = {
    {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
};

// A case-insensitive prefix that must end the text or be followed by '\'. So 'hklm\X' and 'HKLM'
// match, but 'HKLMX' does not.
bool StartsWithRoot(const std::string& text, const char* root) {
    size_t n = std::strlen(root);
    return text.size() >= n && strncasecmp(text.c_str(), root, n) == 0 && (text.size() == n || text[n] == '\\');
}

std::optional<ValueData> ParseDword(const std::string& text, std::string& error) {
    // A 0x prefix needs at least one digit after it. '0x' alone is read as decimal and rejected.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::string digits = hex ? text.substr(2) : text;
    unsigned long long value = 0;
    // The check after each digit keeps the value below 2^32 before every multiply, so the 64-bit
    // accumulator cannot wrap.
    bool ok = !digits.empty() && digits.size() <= 20;
    for (char c : digits) {
        int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) ok = false;
        if (!ok) break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFull) ok = false;
    }
    if (!ok) {
        error = "dword data must be a number from 0 to 4294967295 (decimal, or hex with 0x): '" + text + "'";
        return std::nullopt;
    }
    auto v = static_cast<DWORD>(value);
    // Little-endian: '0x1A2B' gives the bytes 2b 1a 00 00.
    return ValueData{REG_DWORD, {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<ValueData> ParseBinary(const std::string& text, std::string& error) {
    ValueData value{REG_BINARY, {}};
    // Odd length fails, while empty text is a valid empty value. '0a1B' gives the bytes 0a 1b.
    bool ok = text.size() % 2 == 0;
    for (size_t i = 0; ok && i < text.size(); i += 2) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        ok = high >= 0 && low >= 0;
        if (ok) value.bytes.push_back(static_cast<BYTE>(high * 16 + low));
    }
    if (!ok) {
        error = "binary data must be pairs of hex digits, like 0a1b2c: '" + text + "'";
        return std::nullopt;
    }
    return value;
}

std::optional<ValueData> ParseString(const std::string& text, std::string& error) {
    if (!IsValidUtf8(text)) {
        error = "sz data is not valid UTF-8";
        return std::nullopt;
    }
    std::u16string wide = Utf8ToUtf16(text);
    ValueData value{REG_SZ, {}};
    // Each UTF-16 unit is stored low byte first, then a zero unit ends the string: 'Hi' becomes 48
    // 00 69 00 00 00.
    for (char16_t c : wide) {
        value.bytes.push_back(static_cast<BYTE>(c & 0xFF));
        value.bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    value.bytes.insert(value.bytes.end(), {0, 0});
    return value;
}

std::string Hex(const std::vector<BYTE>& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (BYTE b : data) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

// UTF-16 text up to its terminator, with control characters escaped.
std::string Text(const std::vector<BYTE>& data) {
    std::u16string wide;
    // Reads little-endian units until a zero unit or the end of the data. An odd last byte is
    // ignored.
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) break;
        wide += c;
    }
    std::string out;
    for (char c : Utf16ToUtf8(wide)) {
        auto u = static_cast<unsigned char>(c);
        // Bytes of multi-byte UTF-8 characters are 0x80 or above and pass through unescaped. Other
        // control bytes become \xHH, e.g. 0x1b prints as \x1b.
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (u < 0x20 || u == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Valid when a round trip through UTF-16 gives back exactly the same bytes.
bool IsValidUtf8(const std::string& text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

std::optional<KeyArgument> ParseKey(const std::string& text) {
    if (!IsValidUtf8(text)) return std::nullopt;
    KeyArgument key{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", {}};
    std::string rest = text;
    for (const Root& root : kRoots) {
        for (const char* name : {root.shortName, root.longName}) {
            if (StartsWithRoot(rest, name)) {
                key.root = root.key;
                key.rootName = root.longName;
                rest = rest.substr(std::strlen(name));
                break;
            }
        }
        // A shortened `rest` means a root matched, so the search stops. With no match, the whole
        // text stays under HKEY_LOCAL_MACHINE.
        if (rest.size() != text.size()) break;
    }
    while (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
    // Leading backslashes are stripped first, so '\X', 'HKLM\X' and 'HKLM\\X' all give the path
    // 'X'. 'HKLM' alone gives an empty path, the root itself.
    key.path = Utf8ToUtf16(rest);
    return key;
}

std::optional<ValueData> ParseValueData(const std::string& type, const std::string& text, std::string& error) {
    if (type == "dword") return ParseDword(text, error);
    if (type == "binary") return ParseBinary(text, error);
    if (type == "sz") return ParseString(text, error);
    error = "unknown value type '" + type + "' (use dword, sz or binary)";
    return std::nullopt;
}

std::string FormatValueLine(const std::string& name, DWORD type, const std::vector<BYTE>& data) {
    std::string typeName, text;
    // A dword prints as decimal only when it has exactly 4 bytes. Other lengths fall to the hex
    // branch under a numbered type name.
    if (type == REG_DWORD && data.size() == 4) {
        typeName = "dword";
        // The top byte is widened to DWORD before its shift, so it never reaches the int sign bit:
        // 00 00 00 80 prints 2147483648.
        text = std::to_string(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24));
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
        typeName = type == REG_SZ ? "sz" : "expand_sz";
        text = Text(data);
    } else {
        // Any type other than these prints as 'type' plus its number, with its data in hex.
        typeName = type == REG_BINARY ? "binary" : "type" + std::to_string(type);
        text = Hex(data);
    }
    return name + "\t" + typeName + "\t" + text;
}

}  // namespace daybrite::regtool
