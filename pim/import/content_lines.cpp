/*
 * Splits one unfolded iCalendar or vCard line into group, upper-cased name, parameters and raw
 * value, and gives case-insensitive helpers to read parameters. ParseContentLine walks the text
 * left to right and hands each ';' to ReadParam, which returns the position after the parameter or
 * npos. The first failure becomes the returned message, and escapes in the value are left to later
 * layers.
 */
#include "pim/import/content_lines.h"

#include <cctype>
#include <string>

namespace pim {
namespace {

// ASCII letters and digits plus '-' and '_'; any other character ends a name.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// Reads one parameter starting after its ';'; returns the position after it
// or npos on a syntax error.
size_t ReadParam(const std::string& text, size_t pos, ContentParam& param) {
    size_t start = pos;
    while (pos < text.size() && IsNameChar(text[pos])) ++pos;
    if (pos == start) return std::string::npos;
    std::string name = ToUpper(text.substr(start, pos - start));
    if (pos >= text.size() || text[pos] != '=') {  // vCard 2.1: ";HOME" means TYPE=HOME
        param.name = "TYPE";
        param.values.push_back(name);
        return pos;
    }
    param.name = name;
    ++pos;
    while (true) {
        std::string value;
        // A quoted value runs to the next '"' with no escapes, so ';', ':' and ',' inside it are
        // kept. A missing closing quote is a syntax error.
        if (pos < text.size() && text[pos] == '"') {
            size_t close = text.find('"', pos + 1);
            if (close == std::string::npos) return std::string::npos;
            value = text.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            // An unquoted value may be empty, as in "X=;", which gives "".
            size_t end = pos;
            while (end < text.size() && text[end] != ';' && text[end] != ':' && text[end] != ',') ++end;
            value = text.substr(pos, end - pos);
            pos = end;
        }
        param.values.push_back(value);
        // A comma starts another value of the same parameter, so "TYPE=HOME,WORK" gives two
        // values.
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            continue;
        }
        return pos;
    }
}

}  // namespace

std::string OverLimitMessage(const std::string& name, std::size_t bytes) {
    return name + " is " + std::to_string(bytes) + " bytes long, over the limit of " +
           std::to_string(kMaxPropertyBytes) + " bytes for one property";
}

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns the first parameter of that name only. The comparison is exact, so the caller must pass
// the name in upper case.
const std::vector<std::string>* ContentLine::Param(std::string_view paramName) const {
    for (const auto& p : params)
        if (p.name == paramName) return &p.values;
    return nullptr;
}

bool ContentLine::HasParamValue(std::string_view paramName, std::string_view wanted) const {
    for (const auto& p : params) {
        if (p.name != paramName) continue;
        for (const auto& v : p.values) {
            // TYPE values may themselves be comma lists in one quoted string.
            size_t pos = 0;
            // Using <= compares the piece after a final comma too. "HOME,WORK" checks "HOME" and
            // then "WORK", and an empty value is compared once as "".
            while (pos <= v.size()) {
                size_t comma = v.find(',', pos);
                if (comma == std::string::npos) comma = v.size();
                if (EqualsIgnoreCase(std::string_view(v).substr(pos, comma - pos), wanted)) return true;
                pos = comma + 1;
            }
        }
    }
    return false;
}

std::optional<std::string> ParseContentLine(ContentLine& line) {
    const std::string& text = line.text;
    size_t pos = 0;
    while (pos < text.size() && IsNameChar(text[pos])) ++pos;
    // For example, "item1.TEL" keeps the group "item1" as written and gives the name "TEL".
    if (pos < text.size() && text[pos] == '.') {  // vCard group prefix
        line.group = text.substr(0, pos);
        size_t nameStart = ++pos;
        while (pos < text.size() && IsNameChar(text[pos])) ++pos;
        line.name = ToUpper(text.substr(nameStart, pos - nameStart));
    } else {
        line.name = ToUpper(text.substr(0, pos));
    }
    // For example, a line starting with ':' or a space has no name.
    if (line.name.empty()) return "expected a property name";
    while (pos < text.size() && text[pos] == ';') {
        ContentParam param;
        pos = ReadParam(text, pos + 1, param);
        if (pos == std::string::npos) return "malformed parameter in " + line.name;
        line.params.push_back(std::move(param));
    }
    // The value is everything after the ':' that ends the parameters, so colons inside the value,
    // such as in a URL, are kept.
    if (pos >= text.size() || text[pos] != ':') return "expected ':' after " + line.name;
    line.value = text.substr(pos + 1);
    return std::nullopt;
}

}  // namespace pim
