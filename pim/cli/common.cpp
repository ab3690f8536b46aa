/*
 * Helpers shared by the commands: prefixed error reports, store results as exit statuses, strict
 * OID parsing, and item text flattened for tab-separated lines.
 */
#include <charconv>
#include <ostream>

#include "pim/cli/commands.h"

namespace pim::cli {

int Fail(Context& context, int status, const std::string& message) {
    context.err << "daybrite-pim: " << message << '\n';
    return status;
}

int Report(Context& context, const PimResult& result) {
    switch (result.status) {
        case PimStatus::Ok: return kExitOk;
        // NotFound and Invalid come from what the user named, so they exit 2; any other failure
        // exits 1 with the store's message.
        case PimStatus::NotFound:
        case PimStatus::Invalid: return Fail(context, kExitUsage, result.message);
        default: return Fail(context, kExitFailed, result.message);
    }
}

std::optional<Oid> ParseOid(const std::string& text) {
    Oid oid = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), oid);
    // from_chars stops at the first non-digit, so "12x" parses as 12 and is then refused by the
    // end check.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return oid;
}

std::string LineText(const std::u16string& text) {
    std::string line = Utf16ToUtf8(text);
    for (char& c : line)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return line;
}

}  // namespace pim::cli
