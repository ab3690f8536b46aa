// The commands of daybrite-pim. Each returns the process exit status:
// 0 done, 1 failed (a malformed import, a store that cannot be written),
// 2 bad input (usage, dates, options, an OID that does not exist).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "pim/pim_store.h"

namespace pim::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Context {
    PimStore& store;
    std::ostream& out;
    std::ostream& err;
};

using Args = std::vector<std::string>;

int RunImport(Context& context, const Args& args);
int RunList(Context& context, const Args& args);
int RunAddAppointment(Context& context, const Args& args);
int RunAddTask(Context& context, const Args& args);
int RunAddContact(Context& context, const Args& args);
int RunEdit(Context& context, const Args& args);
int RunDelete(Context& context, const Args& args);
int RunShow(Context& context, const Args& args);
int RunCategories(Context& context, const Args& args);
int RunSync(Context& context, const Args& args);
int RunExport(Context& context, const Args& args);
int RunRemind(Context& context, const Args& args);

// Reports "daybrite-pim: message" and returns `status`.
int Fail(Context& context, int status, const std::string& message);
// A store result as an exit status, reporting a failure.
int Report(Context& context, const PimResult& result);
// An OID argument; nullopt for anything but a decimal 32-bit number.
std::optional<Oid> ParseOid(const std::string& text);
// Text for a tab-separated line: tabs and line breaks become blanks.
std::string LineText(const std::u16string& text);

}  // namespace pim::cli
