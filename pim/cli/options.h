// Command-line options of daybrite-pim: "--name value" and "--name" flags,
// checked against the set a command accepts.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pim::cli {

struct OptionSpec {
    std::set<std::string> withValue;  // "--subject"
    std::set<std::string> flags;      // "--private"
};

struct ParsedOptions {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    std::vector<std::string> positional;

    bool Has(const std::string& name) const { return values.count(name) || flags.count(name); }
    std::optional<std::string> Value(const std::string& name) const;
};

// Parses args; nullopt with *error set on an unknown option or a missing value.
std::optional<ParsedOptions> ParseOptions(const std::vector<std::string>& args, const OptionSpec& optionSpec,
                                          std::string* error);

}  // namespace pim::cli
