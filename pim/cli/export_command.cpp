// daybrite-pim export [--ics FILE] [--vcf FILE]
#include <ostream>

#include "pim/cli/commands.h"
#include "pim/cli/options.h"
#include "pim/exporter.h"

namespace pim::cli {

int RunExport(Context& context, const Args& args) {
    std::string error;
    // Both options take a value and there are no flags; either or both may be given.
    auto options = ParseOptions(args, {{"--ics", "--vcf"}, {}}, &error);
    if (!options) return Fail(context, kExitUsage, error);
    // Export writes only to the files it is given, so any positional argument is refused.
    if (!options->positional.empty()) return Fail(context, kExitUsage, "unexpected " + options->positional.front());
    if (!options->Has("--ics") && !options->Has("--vcf")) return Fail(context, kExitUsage, "export needs --ics or --vcf");
    if (auto file = options->Value("--ics")) {
        int count = 0;
        // A failed calendar export returns at once, so --vcf is not attempted after it.
        if (PimResult result = ExportCalendar(context.store, *file, &count); !result.ok()) return Report(context, result);
        // The exporter fills count with the number of items it wrote.
        context.out << "calendar: " << count << " items written to " << *file << '\n';
    }
    if (auto file = options->Value("--vcf")) {
        int count = 0;
        if (PimResult result = ExportContacts(context.store, *file, &count); !result.ok()) return Report(context, result);
        context.out << "contacts: " << count << " written to " << *file << '\n';
    }
    return kExitOk;
}

}  // namespace pim::cli
