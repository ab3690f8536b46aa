// The line layer shared by iCalendar and vCard: the split of an unfolded
// content line into group, name, parameters and value (unfolding is the
// line reader's).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pim {

struct ContentParam {
    std::string name;                 // upper case
    std::vector<std::string> values;  // quotes removed; a bare vCard 2.1 parameter gives TYPE=it
};

struct ContentLine {
    int line = 0;        // 1-based physical line of its start
    std::string text;    // the unfolded line
    std::size_t bytes = 0;  // its full length, also when text was cut at the limit
    std::string group;   // vCard "item1." prefix, without the dot
    std::string name;    // upper case
    std::vector<ContentParam> params;
    std::string value;   // raw, escapes untouched

    // The values of a parameter (upper-cased name), or nullptr.
    const std::vector<std::string>* Param(std::string_view paramName) const;
    bool HasParamValue(std::string_view paramName, std::string_view value) const;  // case-insensitive
};

// The longest unfolded property an import reads. Past it the calendar
// library's parse time grows with the square of the length, and no real
// calendar or card carries one that long (an attachment would be a file).
constexpr std::size_t kMaxPropertyBytes = 1 << 20;
// The message for a line over that limit.
std::string OverLimitMessage(const std::string& name, std::size_t bytes);

// Fills group, name, params and value of `line` from its text. Returns an
// error message for a line that is not "name[;params]:value".
std::optional<std::string> ParseContentLine(ContentLine& line);

std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace pim
