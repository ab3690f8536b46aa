/*
 * Splits a command's arguments into option values, flags and positional words, checking each "--"
 * word against the OptionSpec the command passes in. ParseOptions fills one ParsedOptions in a
 * single left-to-right pass and stops at the first bad option, and the command then reads the
 * result through Has and Value.
 */
#include "pim/cli/options.h"

namespace pim::cli {

// Only the values map is searched, so a name given as a flag yields nullopt here and must be
// checked with Has.
std::optional<std::string> ParsedOptions::Value(const std::string& name) const {
    auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::optional<ParsedOptions> ParseOptions(const std::vector<std::string>& args, const OptionSpec& optionSpec,
                                          std::string* error) {
    ParsedOptions parsed;
    bool onlyPositional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Any word not starting with "--", including a lone "-", is positional, and so is every
        // word after a bare "--".
        if (onlyPositional || arg.size() < 2 || arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        std::string name = arg, inlineValue;
        bool hasInline = false;
        // The split is at the first '=', so "--notes=a=b" gives the value "a=b".
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInline = true;
        }
        // A flag written with "=value" falls through to the value check, so "--private=yes" is an
        // unknown option unless the name also takes a value.
        if (optionSpec.flags.count(name) && !hasInline) {
            parsed.flags.insert(name);
        } else if (optionSpec.withValue.count(name)) {
            if (!hasInline && i + 1 >= args.size()) {
                *error = "option " + name + " needs a value";
                return std::nullopt;
            }
            // A repeated option keeps its last value, and the next word is taken as the value even
            // when it starts with "--".
            parsed.values[name] = hasInline ? inlineValue : args[++i];
        } else {
            *error = "unknown option " + name;
            return std::nullopt;
        }
    }
    return parsed;
}

}  // namespace pim::cli
