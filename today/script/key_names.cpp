/*
 * Turns script key names into virtual keys. The name is lowercased, each modifier before a '+' is
 * looked up in turn, and the rest must be a letter or digit, F1 to F12, or a named key.
 */
#include "today/script/key_names.h"

#include <cctype>

#include "platform/window.h"

namespace {

struct NamedKey {
    const char* name;
    UINT key;
};

constexpr NamedKey kKeys[] = {
    {"tab", VK_TAB},       {"enter", VK_RETURN},   {"return", VK_RETURN}, {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},    {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"del", VK_DELETE},
    {"insert", VK_INSERT}, {"home", VK_HOME},      {"end", VK_END},       {"left", VK_LEFT},
    {"right", VK_RIGHT},   {"up", VK_UP},          {"down", VK_DOWN},     {"pageup", VK_PRIOR},
    {"pagedown", VK_NEXT}, {"space", VK_SPACE},
};

constexpr NamedKey kModifiers[] = {
    {"shift", VK_SHIFT}, {"ctrl", VK_CONTROL}, {"control", VK_CONTROL}, {"alt", VK_MENU},
};

// Each byte goes through unsigned char, because std::tolower needs a non-negative value.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<UINT> FindIn(const auto& table, const std::string& name) {
    for (const NamedKey& entry : table)
        if (name == entry.name) return entry.key;
    return std::nullopt;
}

std::optional<UINT> KeyNamed(const std::string& name) {
    // A single letter or digit maps to its uppercase character code, which is the virtual key for
    // letters and digits.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    // "f" followed by one or two digits: "f1" to "f12" give VK_F1 plus the number less one, while
    // "f0" and "f13" give nothing. A lone "f" is taken by the letter case above.
    if (name.size() >= 2 && name[0] == 'f' && name.find_first_not_of("0123456789", 1) == std::string::npos &&
        name.size() <= 3) {
        const int number = std::stoi(name.substr(1));
        if (number >= 1 && number <= 12) return VK_F1 + static_cast<UINT>(number - 1);
        return std::nullopt;
    }
    return FindIn(kKeys, name);
}

}  // namespace

std::optional<KeyChord> ParseKeyChord(const std::string& name) {
    KeyChord chord;
    std::string rest = Lower(name);
    // Stops when no '+' is left or one is the last character. "shift+tab" yields the modifier
    // shift and then VK_TAB; "shift+" and "ctrl++" end on a key name that no table holds.
    // Modifiers keep the written order, duplicates included.
    for (size_t plus = rest.find('+'); plus != std::string::npos && plus + 1 < rest.size(); plus = rest.find('+')) {
        std::optional<UINT> modifier = FindIn(kModifiers, rest.substr(0, plus));
        if (!modifier) return std::nullopt;
        chord.modifiers.push_back(*modifier);
        rest = rest.substr(plus + 1);
    }
    std::optional<UINT> key = KeyNamed(rest);
    if (!key) return std::nullopt;
    chord.key = *key;
    return chord;
}
